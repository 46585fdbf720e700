# The pages both families show, tested once: a row per family ("local", "youth") in each table.
taviro_add_test(tst_board SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_board.cpp LIBS taviro_app taviro_committee taviro_youth)
taviro_add_test(tst_meeting_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_meeting_list.cpp LIBS taviro_app taviro_committee taviro_youth)
taviro_add_test(tst_expense_categories SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_expense_categories.cpp LIBS taviro_app taviro_finances taviro_youth)
taviro_add_test(tst_social_case_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_social_case_list.cpp LIBS taviro_app taviro_finances taviro_youth)
taviro_add_test(tst_announcement_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_announcement_list.cpp LIBS taviro_app taviro_committee taviro_youth)
taviro_add_test(tst_refusals SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_refusals.cpp LIBS taviro_app)
