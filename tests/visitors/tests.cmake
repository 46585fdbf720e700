taviro_add_test(tst_visitors SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visitors.cpp LIBS taviro_app taviro_accounts taviro_members)
