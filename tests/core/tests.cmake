taviro_add_test(tst_encoding SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_encoding.cpp)
taviro_add_test(tst_json SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_json.cpp)
taviro_add_test(tst_replyreader SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_replyreader.cpp)
# The client against a server that misbehaves at the byte level (cut bodies, hangs, crafted redirects,
# its own TLS certificate), which the real stand-in never does.
taviro_add_test_fixture(taviro_fake_http SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FakeHttpServer.h ${CMAKE_CURRENT_LIST_DIR}/FakeHttpServer.cpp)
# zlib makes the compressed answers the fake server sends.
find_package(ZLIB REQUIRED)
taviro_add_test(tst_backendclient SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_backendclient.cpp
    LIBS taviro_fake_http ZLIB::ZLIB)
taviro_add_test(tst_session SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_session.cpp)
# The shared page-test fixture, and the client talking to the real stand-in through it.
taviro_add_test(tst_testenv SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_testenv.cpp)
# The page kit: request guard, load view, confirm-then-run, search debounce, labels, date texts.
taviro_add_test(tst_ui_kit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_kit.cpp)
# The amount field's edits and the French money and date formats.
taviro_add_test(tst_amounts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_amounts.cpp)
