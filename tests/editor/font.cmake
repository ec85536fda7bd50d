# The window's face after the start-up font registration, at one and at two device pixels a pixel.
qsl_add_test(font_window_test SOURCES font_window_test.cpp
  LIBS editor_window qsl_no_bitmap_fonts_main)
add_executable(font_window_scaled_test font_window_scaled_test.cpp)
target_link_libraries(font_window_scaled_test PRIVATE editor_window qsl_no_bitmap_fonts_main GTest::gtest)
gtest_discover_tests(font_window_scaled_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2;QT_QPA_PLATFORM=offscreen")
