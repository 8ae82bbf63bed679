# Native tests of the real SVan.so (included by module.cmake): bound by name as a host binds it,
# drawing the full scene into X windows of a private Xvfb; the frame of the main test is saved
# as build/native/scene-frames/scene.png. The music plays into ALSA's "null" output.
find_package(PNG REQUIRED)
set(SVAN_ALSA_HOME ${CMAKE_CURRENT_BINARY_DIR}/alsa-null)
file(WRITE ${SVAN_ALSA_HOME}/alsa/asoundrc "pcm.!default { type null }\n")
sv_gtest(svan_x11_test
  SOURCES tests/scene_x11_test.cpp
  LIBS sv_test_frames sv_scene_module PNG::PNG X11::X11
  X11 TIMEOUT 300 ENVIRONMENT XDG_CONFIG_HOME=${SVAN_ALSA_HOME})
target_compile_definitions(svan_x11_test PRIVATE SV_SCENE_FRAME_DIR="${CMAKE_BINARY_DIR}/scene-frames")
add_dependencies(svan_x11_test SVan svgen_data ImagePngJpeg)
