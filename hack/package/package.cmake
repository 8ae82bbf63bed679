# The Debian package starvane_<version>_amd64.deb (release build only: the linux preset). The
# staging root gets the build's native install folder, the data set, the settings description,
# the man page and the copyright file; the package is made from it. Both are build rules whose
# inputs are every file they take, so a build with nothing changed does nothing. Included by
# hack/CMakeLists.txt.
set(SV_DEB_FILE ${SV_DIST_ROOT}/starvane_${SV_VERSION}_amd64.deb)

# The root is staged from every shipped library of the tree, whatever folder defines it: the list
# is complete once every folder is added, so the rules are made then, in the top folder's scope.
function(sv_stage_after_deliverables)
  set(deb ${SV_DIST_ROOT}/starvane_${SV_VERSION}_amd64.deb)
  set(stamp ${CMAKE_BINARY_DIR}/hack/staging-root.stamp)
  # What stage-root.sh and make-deb.sh read from the source tree besides the build's outputs.
  file(GLOB package_sources ${CMAKE_SOURCE_DIR}/hack/package/*)
  list(FILTER package_sources EXCLUDE REGEX "package\\.cmake$")
  file(GLOB hack_shipped ${CMAKE_SOURCE_DIR}/hack/*.xml ${CMAKE_SOURCE_DIR}/hack/*.in
    ${CMAKE_SOURCE_DIR}/hack/*.awk ${CMAKE_SOURCE_DIR}/hack/starvane-xscreensaver-add)
  get_property(targets GLOBAL PROPERTY SV_DIST_TARGETS)
  set(libraries "")
  foreach(t IN LISTS targets)
    list(APPEND libraries $<TARGET_FILE:${t}>)
  endforeach()

  add_custom_command(OUTPUT ${stamp}
    COMMAND bash ${CMAKE_SOURCE_DIR}/hack/package/stage-root.sh ${SV_HACK_ROOT} ${SV_DIST_DIR}
      ${CMAKE_SOURCE_DIR}/hack ${CMAKE_SOURCE_DIR}/LICENSE ${SV_VERSION}
      # The audio library is not written into the install folder by its own build.
      $<TARGET_FILE:bass>
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${package_sources} ${hack_shipped} ${CMAKE_SOURCE_DIR}/LICENSE ${libraries}
      $<TARGET_FILE:bass> $<TARGET_FILE:starvane> ${CMAKE_BINARY_DIR}/assets/svgen-data.stamp
    COMMENT "Staging root of the Linux package"
    VERBATIM)
  add_custom_target(starvane_root ALL DEPENDS ${stamp})
  add_dependencies(starvane_root starvane svgen_data bass ${targets})

  # dpkg-deb takes the archives' times from SOURCE_DATE_EPOCH.
  sv_with_epoch(make_deb bash ${CMAKE_SOURCE_DIR}/hack/package/make-deb.sh)
  add_custom_command(OUTPUT ${deb}
    COMMAND ${make_deb} ${SV_HACK_ROOT} ${CMAKE_SOURCE_DIR}/hack/package/control.in ${SV_VERSION}
      ${deb}
    DEPENDS ${stamp} ${package_sources}
    COMMENT "Making starvane_${SV_VERSION}_amd64.deb"
    VERBATIM)
  add_custom_target(starvane_deb ALL DEPENDS ${deb})
  add_dependencies(starvane_deb starvane_root)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sv_stage_after_deliverables)
