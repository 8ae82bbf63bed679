# The product's one version number, and the version resource that every shipped binary carries.
set(SV_VERSION 1.0.0)
set(SV_PRODUCT_NAME "Starvane")
set(SV_COMPANY_NAME "Korvath")
string(REPLACE "." ";" sv_version_parts ${SV_VERSION})
list(GET sv_version_parts 0 SV_VERSION_MAJOR)
list(GET sv_version_parts 1 SV_VERSION_MINOR)
list(GET sv_version_parts 2 SV_VERSION_PATCH)

# The changelog's newest entry is this version.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md sv_changelog_top REGEX "^## " LIMIT_COUNT 1)
if(NOT sv_changelog_top STREQUAL "## ${SV_VERSION}")
  message(FATAL_ERROR "CHANGELOG.md starts at '${sv_changelog_top}', the version is ${SV_VERSION}")
endif()

# The installer the build writes beside the install folder.
set(SV_SETUP_EXE ${SV_DIST_ROOT}/Starvane-${SV_VERSION}-setup.exe)

# The product icon, written by the data generator (assets/): the saver and the installer carry it.
set(SV_ICON_FILE ${CMAKE_BINARY_DIR}/assets/Starvane.ico)

# What each binary is, as its version resource describes it.
set(SV_DESCRIPTION_Starvane "Starvane screen saver")
set(SV_DESCRIPTION_SVan "Starvane scene module")
set(SV_DESCRIPTION_VELO "VELO graphics engine")
set(SV_DESCRIPTION_KorPlugInC "Plug-in container")
set(SV_DESCRIPTION_bass "Starvane audio library")
set(SV_DESCRIPTION_ImageWIC "Image import plug-in")
set(SV_DESCRIPTION_PngWIC "PNG export plug-in")
set(SV_DESCRIPTION_ModelOBJ "OBJ model import plug-in")

# sv_version_resource(<target> <file name> [ICON]): adds a VERSIONINFO resource (and with ICON the
# product icon) to a Windows binary.
function(sv_version_resource target file_name)
  cmake_parse_arguments(ARG "ICON" "" "" ${ARGN})
  if(DEFINED SV_DESCRIPTION_${target})
    set(SV_FILE_DESCRIPTION "${SV_DESCRIPTION_${target}}")
  else()
    set(SV_FILE_DESCRIPTION "${SV_PRODUCT_NAME} ${target}")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(SV_FILE_TYPE VFT_APP)
  else()
    set(SV_FILE_TYPE VFT_DLL)
  endif()
  set(SV_INTERNAL_NAME ${target})
  set(SV_ORIGINAL_FILENAME ${file_name})
  set(SV_ICON_LINE "")
  if(ARG_ICON)
    set(SV_ICON_LINE "1 ICON \"${SV_ICON_FILE}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(ARG_ICON)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${SV_ICON_FILE})
    add_dependencies(${target} sv_icon)
  endif()
endfunction()
