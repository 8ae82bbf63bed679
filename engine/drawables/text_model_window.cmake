# Bitmap-font text, models and lights (engine/drawables) and the engine window (engine/core):
# the text's back-end-free library and the tests. Included by engine/drawables/CMakeLists.txt.
#
# The back-end-free part of the text (font-description reader, glyph metrics, text layout) is a
# static library of its own: linked into VELO and built natively for the sanitizer tests.
add_library(velo_text_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/font_description.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_metrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp)
target_include_directories(velo_text_logic PUBLIC ${CMAKE_CURRENT_LIST_DIR}
  ${CMAKE_SOURCE_DIR}/engine/include)
target_link_libraries(velo_text_logic PUBLIC tinyxml2 velo_file_path)
set_target_properties(velo_text_logic PROPERTIES POSITION_INDEPENDENT_CODE ON)

sv_gtest(text_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/font_description_test.cpp
  LIBS velo_text_logic)

# The window, text and models on a real device, pixels read back: under Wine, and natively on
# Mesa under a private Xvfb (the window test is of the Win32 window). The model test loads a cube
# through the OBJ plug-in of the install folder.
if(WIN32)
  sv_gtest(text_model_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/window_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/text_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/model_test.cpp
    LIBS velo_device_fixture opengl32 user32 gdi32
    DISPLAY TIMEOUT 300)
else()
  sv_gtest(text_model_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/text_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/model_test.cpp
    LIBS velo_device_fixture
    X11 TIMEOUT 300)
  add_dependencies(text_model_window_test ImagePngJpeg ModelOBJ)
endif()
