# The youth family: the youth shell and statistics, the register with its forms and report, the groups.
taviro_add_test(tst_youth_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_shell.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_register SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_register.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_groups SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_groups.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_activities SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_activities.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_attendance SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_attendance.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_bureau SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_bureau.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_finances SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_finances.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_meetings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_meetings.cpp LIBS taviro_app taviro_youth)
