# Font registration under a fontconfig that turns bitmap faces away, as Debian's does by default.
add_library(qsl_no_bitmap_fonts_main OBJECT no_bitmap_fonts_main.cpp)
target_include_directories(qsl_no_bitmap_fonts_main PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(qsl_no_bitmap_fonts_main PUBLIC Qt6::Widgets GTest::gtest)
qsl_add_test(platform_fonts_test SOURCES fonts_test.cpp LIBS platform qsl_no_bitmap_fonts_main)
