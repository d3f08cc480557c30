# The communications object runs against the development server and loads
# the stand-in external authentication library of the connect tests.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcomms)
include("${CMAKE_SOURCE_DIR}/tests/cli/connect/xauth_test_library.cmake")

# The check-in whose working folder takes no placing at all: the local fault
# switch is read at start, so this suite runs in a program of its own (the
# ordinary run of the suite skips it). Only a build with the switch has it.
if(TMOX_LOCAL_FAULTS)
  set(TMOX_COMMS_CHECKIN_FAULT_DIR "${CMAKE_BINARY_DIR}/test-output/comms-checkin-place-fault")
  add_test(NAME ${TMOX_TEST_TARGET}:CheckinRunPlaceFault:armed
           COMMAND ${TMOX_TEST_TARGET} --gtest_filter=CheckinRunPlaceFault.* WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  set_tests_properties(${TMOX_TEST_TARGET}:CheckinRunPlaceFault:armed PROPERTIES
    ENVIRONMENT "TMOX_SOURCE_DIR=${CMAKE_SOURCE_DIR};TMOX_TEST_LOCAL_FAULT=place:EACCES:0:${TMOX_COMMS_CHECKIN_FAULT_DIR}")
endif()
