# Native tests of libVELO.so on Mesa under a private Xvfb (included by CMakeLists.txt): the GLX
# context and what the window shows, mode questions, windows that go, the Direct3D 9 mode word,
# textures through the shipped PNG importer, the X11 window, the timer; and of the device tests
# of both systems, frames and 2D mode, textures read back, the camera by pixels and the damaged
# images that importers hand back. The
# drawables', the text's and the models' device tests are in drawables/.
# The engine without a device: its state at load, the "not initialised" results, the mode word,
# the plug-in front end against real .so files, the by-path texture loader.
sv_gtest(velo_core_test
  SOURCES core/tests/engine_test.cpp core/tests/engine_posix_test.cpp
  LIBS VELO
  ENVIRONMENT LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan-engine.supp:print_suppressions=0)
target_include_directories(velo_core_test PRIVATE core)
add_dependencies(velo_core_test velo_test_raster)

sv_gtest(velo_glx_test
  SOURCES core/tests/gfx_gl_x11_test.cpp core/tests/texture_probe_x11.cpp
          core/tests/camera_test.cpp core/tests/damaged_image_test.cpp core/tests/frame_test.cpp
          core/tests/texture_test.cpp
  LIBS velo_device_fixture sv_test_frames
  X11 TIMEOUT 120)
add_dependencies(velo_glx_test ImagePngJpeg PngExport velo_test_raster draw_raw_importer)
foreach(record good no_pixels short_buffer huge_sides zero_width negative_height throws)
  add_dependencies(velo_glx_test tp_record_${record})
endforeach()
