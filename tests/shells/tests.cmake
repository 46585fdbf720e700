taviro_add_test(tst_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shell.cpp LIBS taviro_app)
taviro_add_test(tst_session_church SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_session_church.cpp LIBS taviro_app)
# Every form's date, time and multi-line fields, page by page.
taviro_add_test(tst_form_fields SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_form_fields.cpp LIBS taviro_app)
taviro_add_test(tst_keyboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keyboard.cpp LIBS taviro_app)
