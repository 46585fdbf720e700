add_executable(bench_national ${CMAKE_CURRENT_LIST_DIR}/bench_national.cpp)
target_link_libraries(bench_national PRIVATE taviro_national taviro_standin Qt6::Test taviro_settings
    PkgConfig::SQLITE3)
