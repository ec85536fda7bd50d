add_executable(conversion_bench conversion_bench.cpp)
target_link_libraries(conversion_bench PRIVATE cvcode benchmark::benchmark benchmark::benchmark_main)
