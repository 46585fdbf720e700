# The committee family's pages: committee members (record, list page, entry and change forms, report),
# worship programmes, service summaries, meetings and announcements.
taviro_add_test(tst_committee SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_committee.cpp LIBS taviro_app taviro_committee)
taviro_add_test(tst_programmes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_programmes.cpp LIBS taviro_app taviro_committee)
taviro_add_test(tst_summaries SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_summaries.cpp LIBS taviro_app taviro_committee)
taviro_add_test(tst_meetings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_meetings.cpp LIBS taviro_app taviro_committee)
taviro_add_test(tst_announcements SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_announcements.cpp LIBS taviro_app taviro_committee)
