add_executable(bench_standin_lists ${CMAKE_CURRENT_LIST_DIR}/bench_standin_lists.cpp)
target_link_libraries(bench_standin_lists PRIVATE Qt6::Core PkgConfig::HTTPLIB PkgConfig::SQLITE3 Threads::Threads
    taviro_settings)
# The stand-in is measured as scripts/run starts it: its own process, a database file.
add_dependencies(bench_standin_lists taviro-standin)
target_compile_definitions(bench_standin_lists PRIVATE TAVIRO_STANDIN_EXE="$<TARGET_FILE:taviro-standin>")
