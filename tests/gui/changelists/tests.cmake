# The changelist commit whose working folder takes no placing: the local
# fault switch is read at start, so this class runs in a program of its own
# with the switch armed (it also runs unarmed, for its other rows). Only a
# build with the switch has it.
if(TMOX_LOCAL_FAULTS)
  set(TMOX_COMMIT_FAULT_DIR "${CMAKE_BINARY_DIR}/test-output/changelist-commit-place-fault")
  add_test(NAME ${TMOX_TEST_TARGET}:CMOXChangelistsPaneCommitLocalTest:armed
           COMMAND ${TMOX_TEST_TARGET} CMOXChangelistsPaneCommitLocalTest WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  set_tests_properties(${TMOX_TEST_TARGET}:CMOXChangelistsPaneCommitLocalTest:armed PROPERTIES
    ENVIRONMENT "TMOX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QT_QPA_PLATFORM=offscreen;TMOX_TEST_LOCAL_FAULT=place:ENOSPC:0:${TMOX_COMMIT_FAULT_DIR}"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1;LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/gui/qt-lsan.supp")
endif()
