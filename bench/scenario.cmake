add_executable(scenario_bench scenario_bench.cpp)
target_link_libraries(scenario_bench PRIVATE scenario qsl_fixture benchmark::benchmark benchmark::benchmark_main)
