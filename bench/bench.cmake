# Benchmarks: run by hand (scripts/bench), never by ctest.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE taviro_app taviro_settings)
# The floor bench_startup measures itself against, in the same run.
add_executable(bench_window_floor ${CMAKE_CURRENT_LIST_DIR}/bench_window_floor.cpp)
target_link_libraries(bench_window_floor PRIVATE Qt6::Widgets taviro_settings)
add_dependencies(bench_startup bench_window_floor)

add_executable(bench_login ${CMAKE_CURRENT_LIST_DIR}/bench_login.cpp)
target_link_libraries(bench_login PRIVATE taviro_app taviro_standin Qt6::Test taviro_settings PkgConfig::SQLITE3)
