# The finance family's pages against the in-process stand-in: the income pages (tithes and offerings,
# donations, special collections), the expenses, the social cases and the general balance.
taviro_add_test(tst_income SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_income.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_expenses SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_expenses.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_social SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_social.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_balance SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_balance.cpp LIBS taviro_app taviro_finances)
taviro_add_test(tst_timeouts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_timeouts.cpp LIBS taviro_app taviro_finances PARTS)
# Each row of the time-out tables builds a whole window over its own stand-in: three parts side by side.
taviro_add_test_part(tst_timeouts writes heldListShowsItsFailureAndRetries heldSaveKeepsTheDialogAndItsInput
    timedOutTitheSaveMayHaveBeenSaved timedOutSocialCaseSaveMayHaveBeenSaved timedOutSaveMayHaveBeenSaved
    timedOutListReadSaysSo timedOutExpenseDeleteMayHaveBeenDone refusedSaveShowsItsWords)
taviro_add_test_part(tst_timeouts deletes timedOutDeleteMayHaveBeenDone droppedDeleteMayHaveBeenDone)
taviro_add_test_part(tst_timeouts refusals refusedListReadShowsItsWords refusedDeleteShowsItsWords)
