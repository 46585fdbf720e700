# The committee family's pages.
taviro_add_test(tst_programmes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_programmes.cpp LIBS taviro_app taviro_committee)
