# Tests of the real SVan.ssp under Wine (included by module.cmake).
sv_gtest(svan_module_test
  SOURCES tests/scene_module_test.cpp tests/test_data.cpp
  LIBS d3d9 windowscodecs ole32 gdi32 user32 advapi32
  DISPLAY REGISTRY TIMEOUT 300)
target_include_directories(svan_module_test PRIVATE ${CMAKE_SOURCE_DIR}/engine/include
                                                    ${CMAKE_SOURCE_DIR}/plugins/include)
add_dependencies(svan_module_test SVan)

# The real Starvane.scr from the installed prefix (tools/wine-env install first).
sv_gtest(svan_saver_e2e
  SOURCES tests/saver_e2e_test.cpp tests/test_data.cpp
  LIBS sv_test_driver windowscodecs ole32 gdi32 user32 advapi32
  DISPLAY REGISTRY TIMEOUT 400)
