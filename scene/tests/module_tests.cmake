# Tests of the real SVan.ssp under Wine (included by module.cmake).
sv_gtest(svan_module_test
  SOURCES tests/scene_module_test.cpp tests/test_data.cpp
  LIBS sv_scene_module d3d9 windowscodecs ole32 gdi32 user32 advapi32
  DISPLAY REGISTRY TIMEOUT 300)
target_include_directories(svan_module_test PRIVATE ${CMAKE_SOURCE_DIR}/engine/include
                                                    ${CMAKE_SOURCE_DIR}/plugins/include)
add_dependencies(svan_module_test SVan)

# The real Starvane.scr from the installed prefix (tools/wine-env install first).
sv_gtest(svan_saver_e2e
  SOURCES tests/saver_e2e_test.cpp tests/test_data.cpp
  LIBS sv_test_driver windowscodecs ole32 gdi32 user32 advapi32
  DISPLAY REGISTRY TIMEOUT 400 COST 40)

# Without an audio device (not discovered as a plain gtest: it needs the wrapper's ALSA setup).
add_executable(svan_saver_no_audio tests/saver_no_audio_test.cpp tests/test_data.cpp)
target_link_libraries(svan_saver_no_audio PRIVATE sv_test_driver sv_settings windowscodecs ole32 gdi32
  user32 advapi32 winmm GTest::gtest_main)
set_target_properties(svan_saver_no_audio PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SV_TEST_BIN_DIR})
target_compile_definitions(svan_saver_no_audio PRIVATE
  SV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SV_TEST_BIN_DIR="${SV_TEST_BIN_DIR}" SV_DIST_DIR="${SV_DIST_DIR}")
sv_test_compile_options(svan_saver_no_audio)
sv_script_test(svan_saver_no_audio_device
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/no_audio_device_run.sh
    $<TARGET_FILE:svan_saver_no_audio>
  DISPLAY REGISTRY TIMEOUT 240)
