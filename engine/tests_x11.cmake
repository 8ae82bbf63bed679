# Native tests of libVELO.so's Linux parts on Mesa under a private Xvfb (included by
# CMakeLists.txt): the GLX context and what the window shows, mode questions, windows that go,
# the Direct3D 9 mode word, textures through the shipped PNG importer, the X11 window, the timer.
# The drawables', the text's and the models' device tests are in drawables/.
sv_gtest(velo_glx_test
  SOURCES core/tests/gfx_gl_x11_test.cpp
  LIBS velo_device_fixture sv_test_frames
  X11 TIMEOUT 120)
add_dependencies(velo_glx_test ImagePngJpeg)
