add_executable(bench_youth ${CMAKE_CURRENT_LIST_DIR}/bench_youth.cpp)
target_link_libraries(bench_youth PRIVATE taviro_youth taviro_standin Qt6::Test taviro_settings)
