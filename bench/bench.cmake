# Benchmarks: run by hand (scripts/bench), never by ctest.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE taviro_app taviro_settings)

add_executable(bench_login ${CMAKE_CURRENT_LIST_DIR}/bench_login.cpp)
target_link_libraries(bench_login PRIVATE taviro_app taviro_standin Qt6::Test taviro_settings)
