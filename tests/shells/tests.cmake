taviro_add_test(tst_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shell.cpp LIBS taviro_app PARTS)
# Its tests build whole shells, the side menu's at two window sizes in each of four shells: two parts
# side by side.
taviro_add_test_part(tst_shell menu sideMenuOpensAtItsTopWithOneLineLabels menuShowsItsPage
    menuShowsTheChosenEntryInALowWindow menuFitsAWindow800High menuWorksWhileTheChurchIsRead
    menuEntriesAreLabelledButtons menuEntryCutsALongLabelWithAnEllipsis)
taviro_add_test_part(tst_shell pages buildsEveryPageWithTheChurch refreshKeyReachesThePageShown
    formDialogsKeepWhatWasTyped meetingDeleteOutcomeThroughTheShell titleOutsideThePages
    pagesKeepTheirStateWhileHidden treasuryOpensAFinancePage treasuryClosesWithoutChoosing
    treasuryStaysOpenAfterADoubleClick logoutCancelled logoutConfirmed)
taviro_add_test(tst_session_church SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_session_church.cpp LIBS taviro_app)
# Every form's date, time and multi-line fields, page by page.
taviro_add_test(tst_form_fields SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_form_fields.cpp LIBS taviro_app)
taviro_add_test(tst_keyboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keyboard.cpp LIBS taviro_app)
