# The finance family's pages against the in-process stand-in: the income pages (tithes and offerings,
# donations, special collections), the expenses, the social cases and the general balance.
taviro_add_test(tst_income SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_income.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_expenses SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_expenses.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_social SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_social.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_balance SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_balance.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_timeouts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_timeouts.cpp LIBS taviro_app taviro_finances)
