taviro_add_test(tst_viewer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_viewer.cpp LIBS taviro_app taviro_accounts)
