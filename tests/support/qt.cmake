# gtest main that creates a QApplication first. An object library, so its main() wins over gtest_main's.
add_library(qsl_qt_test_main OBJECT QtTestMain.cpp)
target_include_directories(qsl_qt_test_main PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(qsl_qt_test_main PUBLIC Qt6::Widgets Qt6::Test GTest::gtest)
