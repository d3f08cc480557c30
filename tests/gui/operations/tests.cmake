# The check-in whose working folder takes no placing at all: the local fault
# switch is read at start, so this class runs in a program of its own.
# Only a build with the switch has it.
if(TMOX_LOCAL_FAULTS)
  set(TMOX_CHECKIN_FAULT_DIR "${CMAKE_BINARY_DIR}/test-output/checkin-place-fault")
  add_test(NAME ${TMOX_TEST_TARGET}:CMOXCheckInDlgPlaceFaultTest:armed
           COMMAND ${TMOX_TEST_TARGET} CMOXCheckInDlgPlaceFaultTest WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  set_tests_properties(${TMOX_TEST_TARGET}:CMOXCheckInDlgPlaceFaultTest:armed PROPERTIES
    ENVIRONMENT "TMOX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QT_QPA_PLATFORM=offscreen;TMOX_TEST_LOCAL_FAULT=place:EACCES:0:${TMOX_CHECKIN_FAULT_DIR}"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1;LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/gui/qt-lsan.supp")
endif()

# The shelve and unshelve dialogs where nothing can be placed: the same, in a
# program run of their own with the fault armed.
if(TMOX_LOCAL_FAULTS)
  set(TMOX_SHELF_FAULT_DIR "${CMAKE_BINARY_DIR}/test-output/shelf-place-fault")
  add_test(NAME ${TMOX_TEST_TARGET}:CMOXShelfDlgPlaceFaultTest:armed
           COMMAND ${TMOX_TEST_TARGET} CMOXShelfDlgPlaceFaultTest WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  set_tests_properties(${TMOX_TEST_TARGET}:CMOXShelfDlgPlaceFaultTest:armed PROPERTIES
    ENVIRONMENT "TMOX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QT_QPA_PLATFORM=offscreen;TMOX_TEST_LOCAL_FAULT=place:ENOSPC:0:${TMOX_SHELF_FAULT_DIR}"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1;LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/gui/qt-lsan.supp")
endif()
