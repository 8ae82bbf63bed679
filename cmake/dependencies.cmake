# Third-party code, all from Debian: GoogleTest from /usr/src/googletest, TinyXML-2 from Debian's
# source package (fetched by tools/setup into build/deps). Nothing is vendored.

set(SV_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps CACHE PATH "Unpacked Debian source packages")

# GoogleTest / GoogleMock, compiled with the current toolchain.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
  add_library(GTest::gmock ALIAS gmock)
endif()

# TinyXML-2 as a static library.
file(GLOB SV_TINYXML2_SRC ${SV_DEPS_DIR}/tinyxml2-*/tinyxml2.cpp)
if(NOT SV_TINYXML2_SRC)
  message(FATAL_ERROR "TinyXML-2 source not found under ${SV_DEPS_DIR}: run tools/setup first")
endif()
list(GET SV_TINYXML2_SRC 0 SV_TINYXML2_SRC)
get_filename_component(SV_TINYXML2_DIR ${SV_TINYXML2_SRC} DIRECTORY)
add_library(tinyxml2 STATIC ${SV_TINYXML2_SRC})
target_include_directories(tinyxml2 SYSTEM PUBLIC ${SV_TINYXML2_DIR})
set_target_properties(tinyxml2 PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The shared C++ runtime that every deliverable uses (one runtime, one heap): copied beside them
# without their debug sections (libstdc++'s were 20 of its 24 MB, all read by Wine at every start),
# by a build rule of target sv_runtime_dlls. SV_RUNTIME_DLLS: the copies in the install folder.
if(NOT SV_NATIVE)
  set(SV_RUNTIME_DLLS "")
  sv_with_epoch(objcopy ${CMAKE_OBJCOPY})
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${path}")
      find_file(path_${dll} ${dll} PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH)
      set(path ${path_${dll}})
    endif()
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "mingw runtime ${dll} not found")
    endif()
    add_custom_command(OUTPUT ${SV_DIST_DIR}/${dll}
      COMMAND ${objcopy} --strip-debug ${path} ${SV_DIST_DIR}/${dll}
      DEPENDS ${path}
      COMMENT "Copying ${dll} without its debug sections"
      VERBATIM)
    list(APPEND SV_RUNTIME_DLLS ${SV_DIST_DIR}/${dll})
  endforeach()
  add_custom_target(sv_runtime_dlls ALL DEPENDS ${SV_RUNTIME_DLLS})
endif()
