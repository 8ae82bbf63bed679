# Tests of the real SVan.ssp under Wine (included by module.cmake).
sv_gtest(svan_module_test
  SOURCES tests/scene_module_test.cpp tests/test_data.cpp
  LIBS d3d9 windowscodecs ole32 gdi32 user32 advapi32
  # Alone on the machine: while the Direct3D device still holds objects at Uninit, a process of
  # this test that ends while the machine is busy now and then crashes in its exit (seen in two
  # of three runs beside the rest of the suite; never alone).
  DISPLAY REGISTRY SERIAL TIMEOUT 300)
target_include_directories(svan_module_test PRIVATE ${CMAKE_SOURCE_DIR}/engine/include)
add_dependencies(svan_module_test SVan)

# The real Starvane.scr from the installed prefix (tools/wine-env install first).
sv_gtest(svan_saver_e2e
  SOURCES tests/saver_e2e_test.cpp tests/test_data.cpp
  LIBS sv_test_driver windowscodecs ole32 gdi32 user32 advapi32
  DISPLAY REGISTRY TIMEOUT 400)
