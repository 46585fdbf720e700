add_executable(bench_finances ${CMAKE_CURRENT_LIST_DIR}/bench_finances.cpp)
target_link_libraries(bench_finances PRIVATE taviro_finances taviro_standin Qt6::Test taviro_settings)
