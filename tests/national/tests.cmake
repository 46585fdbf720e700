# The national bureaus: their two shells, and the pages of their stacks against the stand-in.
taviro_add_test(tst_national_shells SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_national_shells.cpp LIBS taviro_app)
taviro_add_test(tst_national SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_national.cpp LIBS taviro_app taviro_national)
# The longest program of the suite (every national page against the stand-in): on a loaded two-core
# machine it needs more than the common five minutes.
set_tests_properties(tst_national PROPERTIES TIMEOUT 900)
