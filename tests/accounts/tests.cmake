taviro_add_test(tst_login SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_login.cpp LIBS taviro_app taviro_accounts)
taviro_add_test(tst_signup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_signup.cpp LIBS taviro_app taviro_accounts)
taviro_add_test(tst_recovery SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recovery.cpp LIBS taviro_app taviro_accounts)
# The fake server holds a reply back, which the stand-in cannot: it shows both requests leave together.
taviro_add_test(tst_statistics SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_statistics.cpp
    LIBS taviro_app taviro_accounts taviro_fake_http)
