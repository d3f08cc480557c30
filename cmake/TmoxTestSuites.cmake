# Registers a GoogleTest program with CTest as one test per test suite, or a
# QTest program (KIND qtest: tests/support/qt/QtTestMain.h) as one test per
# test class.
#
# Each CTest test runs one suite (--gtest_filter=Suite.*) in its own process.
# A sanitized test program costs far more to start than most of its tests
# take to run, so one process per suite keeps a full run short while suites
# still run in parallel and a failure still names its suite.
#
# Discovery happens when CTest runs, like gtest_discover_tests' PRE_TEST mode:
# the include file below lists the program's tests whenever the program is
# newer than the saved list, and CTest reads the list.
#
#   tmox_add_test_suites(<target> [KIND gtest|qtest] [WORKING_DIRECTORY dir]
#                        [ENVIRONMENT var=value...] [ENVIRONMENT_MODIFICATION var=op:value...]
#                        [TIMEOUT seconds] [DISCOVERY_TIMEOUT seconds])
#
# Each test's limit is TIMEOUT, else the program's in cmake/TmoxTestTimeouts.cmake.

set(TMOX_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TmoxTestSuitesList.cmake")

function(tmox_add_test_suites target)
  cmake_parse_arguments(arg "" "KIND;WORKING_DIRECTORY;TIMEOUT;DISCOVERY_TIMEOUT"
                        "ENVIRONMENT;ENVIRONMENT_MODIFICATION" ${ARGN})
  if(NOT arg_KIND)
    set(arg_KIND gtest)
  endif()
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  if(NOT arg_TIMEOUT)
    tmox_test_timeout(${target} arg_TIMEOUT)
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # Each variable becomes its own bracket argument.
  set(env "")
  foreach(e IN LISTS arg_ENVIRONMENT)
    string(APPEND env " [==[${e}]==]")
  endforeach()
  set(env_mod "")
  foreach(e IN LISTS arg_ENVIRONMENT_MODIFICATION)
    string(APPEND env_mod " [==[${e}]==]")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"include([==[${TMOX_TEST_SUITES_SCRIPT}]==])
tmox_include_test_suites(
  KIND ${arg_KIND}
  PROGRAM [==[$<TARGET_FILE:${target}>]==]
  PREFIX [==[${target}:]==]
  LIST_FILE [==[${list_file}]==]
  WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]
  ENVIRONMENT${env}
  ENVIRONMENT_MODIFICATION${env_mod}
  TIMEOUT ${arg_TIMEOUT}
  DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
