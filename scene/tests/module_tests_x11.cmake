# Native tests of the real SVan.so (included by module.cmake): bound by name as a host binds it,
# drawing the full scene into X windows of a private Xvfb; the frame of the main test is saved
# as build/native/scene-frames/scene.png.
find_package(PNG REQUIRED)
sv_gtest(svan_x11_test
  SOURCES tests/scene_x11_test.cpp
  LIBS sv_test_frames sv_scene_module_api PNG::PNG X11::X11 ${CMAKE_DL_LIBS}
  X11 TIMEOUT 300 ENVIRONMENT SV_SCENE_FRAME_DIR=${CMAKE_BINARY_DIR}/scene-frames)
add_dependencies(svan_x11_test SVan svgen_data ImagePngJpeg)
