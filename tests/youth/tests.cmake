# The youth family: the youth shell and statistics, the register with its forms and report, the groups.
taviro_add_test(tst_youth_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_shell.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_register SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_register.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_groups SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_groups.cpp LIBS taviro_app taviro_youth)
taviro_add_test(tst_youth_dues SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_youth_dues.cpp LIBS taviro_app taviro_youth)
