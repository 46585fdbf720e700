# The committee pages.
taviro_add_test(tst_summaries SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_summaries.cpp LIBS taviro_app taviro_committee)
