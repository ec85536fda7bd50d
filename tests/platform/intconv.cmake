qsl_add_test(intconv_test SOURCES intconv_test.cpp LIBS platform_core)
