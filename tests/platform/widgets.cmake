# The Qt widgets layer, driven offscreen by real mouse and key events.
qsl_add_test(platform_widgets_test
  SOURCES application_test.cpp edit_test.cpp combobox_test.cpp stringgrid_test.cpp opendialog_test.cpp
    translations_test.cpp
  LIBS platform qsl_qt_test_main Qt6::Test)
