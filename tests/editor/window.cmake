qsl_add_test(window_test SOURCES window_test.cpp window_layout_test.cpp
  LIBS editor_window qsl_qt_test_main qsl_fixture Qt6::Test)
