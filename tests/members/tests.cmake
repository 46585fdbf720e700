# The member register: record and services, list page, entry and modification forms, PDF report.
taviro_add_test_fixture(taviro_members_fixture SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MembersFixture.h ${CMAKE_CURRENT_LIST_DIR}/MembersFixture.cpp LIBS taviro_members)
taviro_add_test(tst_members_service SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_members_service.cpp
    LIBS taviro_members)
taviro_add_test(tst_members_query SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_members_query.cpp
    LIBS taviro_members_fixture)
taviro_add_test(tst_members_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_members_list.cpp LIBS taviro_members_fixture)
taviro_add_test(tst_members_forms SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_members_forms.cpp LIBS taviro_members_fixture)
taviro_add_test(tst_members_pdf SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_members_pdf.cpp LIBS taviro_members_fixture)
taviro_add_test(tst_cells SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cells.cpp LIBS taviro_app taviro_members)
taviro_add_test(tst_visitors SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visitors.cpp LIBS taviro_app taviro_members)
taviro_add_test(tst_members_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_members_pages.cpp
    LIBS taviro_members_fixture)
