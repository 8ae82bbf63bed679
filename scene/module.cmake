# SVan itself: the engine-facing files on top of svan_core. Included by CMakeLists.txt. Targets
# of other folders (sv_settings, VELO, KorPlugInC) may be defined before or after this one; the
# top level checks at the end that every one linked here exists.
set(svan_module_sources
  scene_objects.cpp
  velo_scene_engine.cpp
  scene_exports.cpp)
if(WIN32)
  add_library(SVan SHARED ${svan_module_sources}
    module_platform_win32.cpp
    preview_win32.cpp
    SVan.def)
  target_link_libraries(SVan PRIVATE svan_core sv_settings sv_scene_module_api VELO KorPlugInC
    user32 gdi32)
  sv_deliverable(SVan SUFFIX .ssp)
  include(${CMAKE_CURRENT_SOURCE_DIR}/tests/module_tests.cmake)

  # Benchmark program (not a test): the scene's frame rate on each back end against an empty
  # frame, with the installed data set.
  add_executable(svan_frame_rate bench/frame_rate.cpp)
  target_link_libraries(svan_frame_rate PRIVATE VELO sv_settings sv_scene_module user32 advapi32)
  set_target_properties(svan_frame_rate PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SV_TEST_BIN_DIR})
else()
  # Linux: SVan.so, a module the host loads by its full path; the host fills its settings store
  # through PluginSetSettings. No preview pane on this system.
  find_package(X11 REQUIRED)
  add_library(SVan SHARED ${svan_module_sources}
    module_platform_x11.cpp
    module_settings_posix.cpp
    module_host_notes_posix.cpp
    module_stop_posix.cpp
    preview_x11.cpp)
  target_link_libraries(SVan PRIVATE svan_core sv_settings sv_scene_module_api VELO KorPlugInC
    X11::X11)
  # Only the entry points leave the module.
  set_target_properties(SVan PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(SVan PRIVATE -Wl,--exclude-libs,ALL)
  sv_deliverable(SVan SUFFIX .so)
  include(${CMAKE_CURRENT_SOURCE_DIR}/tests/module_tests_x11.cmake)
endif()
