add_executable(bench_income ${CMAKE_CURRENT_LIST_DIR}/bench_income.cpp)
target_link_libraries(bench_income PRIVATE taviro_finances taviro_standin PkgConfig::SQLITE3 Qt6::Test taviro_settings)
