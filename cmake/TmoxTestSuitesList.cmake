# Run by CTest (through the include file that tmox_add_test_suites writes):
# lists a GoogleTest program's suites (or a QTest program's classes) when the
# program changed, writes one add_test per suite or class into LIST_FILE, and
# reads that file.

set(_tmox_suites_script "${CMAKE_CURRENT_LIST_FILE}")

function(tmox_write_test_suites)
  cmake_parse_arguments(arg "" "KIND;PROGRAM;PREFIX;LIST_FILE;WORKING_DIRECTORY;TIMEOUT;DISCOVERY_TIMEOUT"
                        "ENVIRONMENT;ENVIRONMENT_MODIFICATION" ${ARGN})
  # Property name and value pairs; a value that is a list stays one argument.
  set(quoted_props " WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==] TIMEOUT ${arg_TIMEOUT}")
  foreach(prop IN ITEMS ENVIRONMENT ENVIRONMENT_MODIFICATION)
    if(arg_${prop})
      string(APPEND quoted_props " ${prop} [==[${arg_${prop}}]==]")
    endif()
  endforeach()
  if(arg_KIND STREQUAL "qtest")
    set(list_arg --list-classes)
  else()
    set(list_arg --gtest_list_tests)
  endif()

  execute_process(
    COMMAND "${arg_PROGRAM}" ${list_arg}
    WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
    TIMEOUT ${arg_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE result)

  set(content "# Written by CTest from ${arg_PROGRAM} ${list_arg}\n")
  if(NOT result EQUAL 0)
    # Keep the failure visible: one test that runs the listing again.
    set(name "${arg_PREFIX}listing")
    string(APPEND content "add_test([==[${name}]==] [==[${arg_PROGRAM}]==] ${list_arg})\n")
    string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES${quoted_props})\n")
    message(WARNING "Listing the tests of ${arg_PROGRAM} failed (${result}): ${listing_errors}")
  elseif(arg_KIND STREQUAL "qtest")
    # One class name per line.
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" cls)
      if(cls MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        set(name "${arg_PREFIX}${cls}")
        string(APPEND content "add_test([==[${name}]==] [==[${arg_PROGRAM}]==] [==[${cls}]==])\n")
        string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES${quoted_props})\n")
      endif()
    endforeach()
  else()
    # Suite lines start in the first column and end with "." (typed and
    # parameterised suites add "  # ..." after it); test lines are indented.
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        list(APPEND suites "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    foreach(suite IN LISTS suites)
      set(name "${arg_PREFIX}${suite}")
      string(APPEND content "add_test([==[${name}]==] [==[${arg_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n")
      string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES${quoted_props})\n")
    endforeach()
  endif()
  # A program that lists no tests at all is a failure too, not a pass.
  if(result EQUAL 0 AND NOT content MATCHES "add_test")
    set(name "${arg_PREFIX}listing")
    string(APPEND content "add_test([==[${name}]==] /bin/sh -c [==[echo '${arg_PROGRAM} ${list_arg} lists no tests'; exit 1]==])\n")
    string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES${quoted_props})\n")
  endif()
  # Write beside the list and rename, so an interrupted run leaves no half list.
  file(WRITE "${arg_LIST_FILE}.new" "${content}")
  file(RENAME "${arg_LIST_FILE}.new" "${arg_LIST_FILE}")
endfunction()

macro(tmox_include_test_suites)
  cmake_parse_arguments(_tmox_suites "" "PROGRAM;PREFIX;LIST_FILE;TIMEOUT" "" ${ARGN})
  if(NOT EXISTS "${_tmox_suites_PROGRAM}")
    # Not built: a test that fails and says so, rather than no tests at all.
    add_test("${_tmox_suites_PREFIX}listing" "${_tmox_suites_PROGRAM}" --list)
    set_tests_properties("${_tmox_suites_PREFIX}listing" PROPERTIES TIMEOUT ${_tmox_suites_TIMEOUT})
  else()
    # The list is redone when the program, this script or the include file
    # (which holds the settings) is newer than it.
    if(NOT EXISTS "${_tmox_suites_LIST_FILE}"
       OR "${_tmox_suites_PROGRAM}" IS_NEWER_THAN "${_tmox_suites_LIST_FILE}"
       OR "${_tmox_suites_script}" IS_NEWER_THAN "${_tmox_suites_LIST_FILE}"
       OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${_tmox_suites_LIST_FILE}")
      tmox_write_test_suites(${ARGN})
    endif()
    include("${_tmox_suites_LIST_FILE}")
  endif()
endmacro()
