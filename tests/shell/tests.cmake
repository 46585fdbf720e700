taviro_add_test(tst_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shell.cpp LIBS taviro_app taviro_accounts)
# The fake server holds a reply back, which the stand-in cannot: it shows both requests leave together.
taviro_add_test(tst_statistics SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_statistics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../core/FakeHttpServer.h ${CMAKE_CURRENT_LIST_DIR}/../core/FakeHttpServer.cpp
    LIBS taviro_app taviro_accounts)
