add_executable(bench_members ${CMAKE_CURRENT_LIST_DIR}/bench_members.cpp)
target_link_libraries(bench_members PRIVATE taviro_members taviro_standin Qt6::Test taviro_settings)
