# Sorting the generals grid: a bare grid, built straight from GridSort.cpp and the platform layer.
qsl_add_test(sort_grid_test
  SOURCES sort_grid_test.cpp ${PROJECT_SOURCE_DIR}/editor/GridSort.cpp
  LIBS platform qsl_qt_test_main Qt6::Test)

# The same in the main window.
if(TARGET editor_window)
  qsl_add_test(sort_window_test SOURCES sort_window_test.cpp
    LIBS editor_window qsl_qt_test_main qsl_fixture Qt6::Test)
endif()
