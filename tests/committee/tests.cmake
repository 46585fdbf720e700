# The committee of the local church: record, list page, entry and change forms, report, stand-in.
taviro_add_test(tst_committee SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_committee.cpp LIBS taviro_app taviro_committee)
