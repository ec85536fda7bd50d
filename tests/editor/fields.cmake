qsl_add_test(fields_test SOURCES fields_test.cpp
  LIBS editor_window qsl_qt_test_main qsl_fixture Qt6::Test)
