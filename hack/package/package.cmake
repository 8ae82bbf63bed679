# The Debian package starvane_<version>_amd64.deb (release build only: the linux preset). The
# staging root gets the build's native install folder, the data set, the settings description,
# the man page and the copyright file; the package is made from it. Included by
# hack/CMakeLists.txt.
set(SV_DEB_FILE ${SV_DIST_ROOT}/starvane_${SV_VERSION}_amd64.deb)

add_custom_target(starvane_root ALL
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/stage-root.sh ${SV_HACK_ROOT} ${SV_DIST_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/LICENSE ${SV_VERSION}
    # The audio library is not written into the install folder by its own build.
    $<TARGET_FILE:bass>
  COMMENT "Staging root of the Linux package"
  VERBATIM)
add_dependencies(starvane_root starvane svgen_data)

add_custom_target(starvane_deb ALL
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/make-deb.sh ${SV_HACK_ROOT}
    ${CMAKE_CURRENT_SOURCE_DIR}/package/control.in ${SV_VERSION} ${SV_DEB_FILE}
  COMMENT "Making starvane_${SV_VERSION}_amd64.deb"
  VERBATIM)
add_dependencies(starvane_deb starvane_root)

# Every shipped library of the tree, whatever folder defines it, is built before the root is
# staged (the list is complete once every folder is added).
function(sv_stage_after_deliverables)
  get_property(targets GLOBAL PROPERTY SV_DIST_TARGETS)
  if(targets)
    add_dependencies(starvane_root ${targets})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sv_stage_after_deliverables)
