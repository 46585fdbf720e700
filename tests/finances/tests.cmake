# The finance family's income pages: tithes and offerings, donations, special collections (lists,
# entry forms, reports), against the in-process stand-in.
taviro_add_test(tst_income SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_income.cpp LIBS taviro_app taviro_finances)
