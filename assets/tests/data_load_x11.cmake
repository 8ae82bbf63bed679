# The data set through the Linux engine's real loaders, on Mesa under a private Xvfb (included
# by assets/CMakeLists.txt): the same tests as under Wine, on OpenGL. The music test opens the
# audio library's default device: ALSA's "null" output here, so nothing is heard and nothing
# waits for a sound card.
set(SV_DATA_ALSA_HOME ${CMAKE_CURRENT_BINARY_DIR}/alsa-null)
file(WRITE ${SV_DATA_ALSA_HOME}/alsa/asoundrc "pcm.!default { type null }\n")
sv_gtest(data_load_test
  SOURCES tests/data_load_test.cpp
  LIBS VELO velo_device_fixture svan_core bass_api
  X11 TIMEOUT 300 ENVIRONMENT XDG_CONFIG_HOME=${SV_DATA_ALSA_HOME})
add_dependencies(data_load_test svgen_data ImagePngJpeg)
