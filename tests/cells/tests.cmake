taviro_add_test(tst_cells SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cells.cpp LIBS taviro_app taviro_accounts taviro_members)
