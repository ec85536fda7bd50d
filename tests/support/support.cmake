# Synthetic SINARIO.DAT files for the tests (no Qt).
add_library(qsl_fixture STATIC ScenarioFixture.cpp)
target_include_directories(qsl_fixture PUBLIC ${PROJECT_SOURCE_DIR})

# gtest main with a QApplication, for tests of real widgets.
include(qt.cmake OPTIONAL)
