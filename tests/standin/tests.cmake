taviro_add_test(tst_standin SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standin.cpp LIBS taviro_standin Qt6::Gui Qt6::Network PARTS)
# The bodies too large to take, sent whole under the sanitizers, take as long as all the rest: two
# parts side by side.
taviro_add_test_part(tst_standin bodies oversizedBodyGets413)
taviro_add_test_part(tst_standin others login addedAccountLogsInAndLoginStaysUnique badInputGetsJsonError
    recordsFormFieldsInOrder recordsQueryInOrderAndDecodesPlus recordsMultipartPartsInOrder
    scriptedRepliesAreUsedOnceInOrder everyWriteCanBeAnsweredAlike scriptedDropIsAConnectionErrorForHttplib
    scriptedDropIsAConnectionErrorForQt heldRequestWaitsForItsRelease stopLetsHeldRequestsGo
    stopDoesNotWaitForAnIdleClient slowClientIsAnswered silentConnectionsHoldUpNoClient
    waitingBodiesHoldUpNoClient slowRequestIsCutOff servesMediaWithContentType refusesPathsOutsideMedia
    storedUploadGetsAFreshNameOfItsType photoMustDecodeAsItsType photoFilesFollowTheirRows
    failedRowWriteLeavesPhotosAsTheyWere overlongFieldsAreRefused refusesBadValuesAndStoresNothing
    textFieldsMustBeUtf8 blankRule requiredFieldsRefuseBlanks jsonBodyIsChecked demoSeedingTwiceOnOneFileDatabase textValuesAsTheFormerEncoder
    listsAsTheFormerEncoder readsRunBesideOtherReadsAndWrites executableServesLogsAndStopsOnSigterm
    executableRefusesBadArguments)
# The executable's own behaviour (arguments, signals, log lines) is tested by running it.
add_dependencies(tst_standin taviro-standin)
target_compile_definitions(tst_standin PRIVATE TAVIRO_STANDIN_EXE="$<TARGET_FILE:taviro-standin>")
taviro_add_test(tst_listener SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_listener.cpp LIBS taviro_standin)
add_dependencies(tst_listener taviro-standin)
target_compile_definitions(tst_listener PRIVATE TAVIRO_STANDIN_EXE="$<TARGET_FILE:taviro-standin>")
