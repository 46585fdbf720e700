taviro_add_test(tst_standin SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standin.cpp LIBS taviro_standin Qt6::Gui Qt6::Network)
# The executable's own behaviour (arguments, signals, log lines) is tested by running it.
add_dependencies(tst_standin taviro-standin)
target_compile_definitions(tst_standin PRIVATE TAVIRO_STANDIN_EXE="$<TARGET_FILE:taviro-standin>")
