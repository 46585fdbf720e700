# The screen catalogue: a tool built with the tests, not a test (see catalogue/main.cpp).
add_executable(taviro_catalogue
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/Capture.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/Capture.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/Compare.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/Compare.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/FixedClock.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/FixedClock.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/FixedRandom.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/FixedRandom.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/SnackbarShots.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/SnackbarShots.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/KeyboardWalk.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/KeyboardWalk.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/RowLists.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/RowLists.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/SaveInFlight.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/SaveInFlight.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/KeysUnderForm.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/KeysUnderForm.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/FocusSeen.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/FocusSeen.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/RowActions.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/RowActions.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/CardLists.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/CardLists.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/LongWords.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/LongWords.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/Reach.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/Reach.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/ChoiceLists.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/ChoiceLists.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/FieldJudges.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/FieldJudges.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/SystemBoxes.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/SystemBoxes.h
    ${CMAKE_CURRENT_LIST_DIR}/catalogue/FloatingClear.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue/FloatingClear.h)
target_include_directories(taviro_catalogue PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(taviro_catalogue PRIVATE taviro_test_support taviro_app taviro_settings PkgConfig::SODIUM)
# The wall clock's functions defined in the program must be the ones the libraries call.
target_link_options(taviro_catalogue PRIVATE
    -Wl,--export-dynamic-symbol=clock_gettime -Wl,--export-dynamic-symbol=gettimeofday
    -Wl,--export-dynamic-symbol=time)
set_target_properties(taviro_catalogue PROPERTIES UNITY_BUILD OFF)
taviro_reuse_pch(taviro_catalogue taviro_test_pch)
# The catalogue's pages again, with their forms, dialogs, confirmations and failure views, without
# pictures: fails naming each one where a control is cut or covered in the smallest window the program
# is used at, or in a wide one, where a snackbar or a floating button lies over a control, where the
# focused control is not shown whole after a refused save, where a button has neither a text nor an
# accessible name, where anything under an open form or box (the system's print and file boxes, held
# open through their test doubles, too) answers a screen reader, where the focus rests on an element
# with no name, where row actions are named alike, where a choice list of a form or a page's filter
# driven by Space, Down and Return takes another entry than the one it showed plainly highlighted in
# the program's highlight, where a field given the focus by Tab does not draw it or hides its
# selected text, or where a form's button to leave it by, pressed while the form holds what was
# typed, closes it without asking.
# One run per group and size, so that the longest (the youth shell, about four and a half minutes at
# either size under the sanitizers on a busy two-core machine) keeps well within its half hour, and
# the runs share the cores with the other tests.
foreach(group login ulmaro yulmaro bn bnyulmaro)
    foreach(size 800x600 1400x900)
        add_test(NAME tst_whole_pages_${group}_${size} COMMAND taviro_catalogue --whole ${size} ${group})
        set_tests_properties(tst_whole_pages_${group}_${size} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800)
    endforeach()
endforeach()

# The layout checks that the catalogue's check of whole pages runs, on small windows built to fail them.
taviro_add_test(tst_layout_checks SOURCES ${CMAKE_CURRENT_LIST_DIR}/checks/tst_layout_checks.cpp)
