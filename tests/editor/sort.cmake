# Sorting the generals grid: on a bare grid, and in the main window.
qsl_add_test(sort_grid_test SOURCES sort_grid_test.cpp
  LIBS editor_window qsl_qt_test_main Qt6::Test)
qsl_add_test(sort_window_test SOURCES sort_window_test.cpp
  LIBS editor_window qsl_qt_test_main qsl_fixture Qt6::Test)
