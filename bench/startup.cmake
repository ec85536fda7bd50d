# Start-up memory and time against a bare Qt window: bench/startup_memory.sh runs them.
add_executable(bare_window bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
add_library(startup_probe MODULE startup_probe.cpp)
target_link_libraries(startup_probe PRIVATE Qt6::Widgets)
