# How long each test may run before CTest stops it as hung, in seconds: a
# hang fails its own test, by name, within minutes instead of holding the
# whole run.
#
# A test program's limit comes from the longest one of its suites (or
# classes) took in the sanitizer build with the whole suite running beside it
# on a loaded machine (the seconds below): four times that, rounded up to
# half a minute, and never below TMOX_TEST_TIMEOUT nor above
# TMOX_TEST_TIMEOUT_MOST, so that even a hang late in a run ends well within
# CI's time. A suite that grows past a quarter of its limit gets a new
# measure here, not a hang's allowance; one that needs more than the most is
# split.
#
# TMOX_TEST_TIMEOUT is also the limit of every test that names none of its
# own (tmox_bound_tests), so that no test runs unbounded, whoever runs ctest.
# The timelimits:every-test test holds every test of the build to a limit of
# at most TMOX_TEST_TIMEOUT_LONGEST (the install step's, which starts first).
set(TMOX_TEST_TIMEOUT 60)
set(TMOX_TEST_TIMEOUT_MOST 300)
set(TMOX_TEST_TIMEOUT_LONGEST 600)

# "program seconds": the longest suite of each program that took more than a
# quarter of TMOX_TEST_TIMEOUT; the others get TMOX_TEST_TIMEOUT.
set(TMOX_TEST_PROGRAM_SECONDS
  "cli_add_tests 38"
  "cli_admincmds_tests 38"
  "cli_branchcmds_tests 20"
  "cli_branchlife_tests 36"
  "cli_branchquery_tests 40"
  "cli_changelists_tests 21"
  "cli_checkin_tests 23"
  "cli_checkout_tests 40"
  "cli_customfields_tests 21"
  "cli_diff_tests 31"
  "cli_fileops_tests 19"
  "cli_get_tests 175"
  "cli_getkill_tests 76"
  "cli_groups_tests 19"
  "cli_history_tests 28"
  "cli_items_tests 50"
  "cli_labels_tests 61"
  "cli_listings_tests 16"
  "cli_localcmds_tests 31"
  "cli_newcomer_tests 49"
  "cli_promote_tests 28"
  "cli_reports_tests 27"
  "cli_serveropts_tests 30"
  "cli_shelves_tests 26"
  "cli_tests 23"
  "cli_tracker_tests 52"
  "cli_users_tests 26"
  "cli_workdir_tests 23"
  "comms_tests 22"
  "gui_admin_database_tests 17"
  "gui_admin_serverlog_tests 16"
  "gui_admin_users_tests 33"
  "gui_browse_tests 25"
  "gui_changelists_tests 29"
  "gui_framework_document_tests 21"
  "gui_graphhistory_tests 18"
  "gui_issues_tests 24"
  "gui_mainframe_tests 53"
  "gui_operations_tests 58"
  "gui_options_tests 22"
  "gui_panes_history_tests 45"
  "gui_reports_tests 34"
  "gui_review_tests 33"
  "gui_risk_tests 28"
  "gui_workdirs_tests 17"
  "integration_adapters_tests 113"
  "integration_jni_tests 38"
  "integration_operations_tests 24"
  "integration_paths_tests 18"
  "integration_webeditor_tests 63"
)

# The limit of a test that took seconds at its longest.
function(tmox_test_timeout_for seconds out)
  math(EXPR limit "(4 * ${seconds} + 29) / 30 * 30")
  if(limit LESS TMOX_TEST_TIMEOUT)
    set(limit ${TMOX_TEST_TIMEOUT})
  elseif(limit GREATER TMOX_TEST_TIMEOUT_MOST)
    set(limit ${TMOX_TEST_TIMEOUT_MOST})
  endif()
  set(${out} ${limit} PARENT_SCOPE)
endfunction()

# The limit of each test (suite or class) of program.
function(tmox_test_timeout program out)
  set(limit ${TMOX_TEST_TIMEOUT})
  foreach(row IN LISTS TMOX_TEST_PROGRAM_SECONDS)
    string(REPLACE " " ";" row "${row}")
    list(GET row 0 name)
    if(name STREQUAL program)
      list(GET row 1 seconds)
      tmox_test_timeout_for(${seconds} limit)
    endif()
  endforeach()
  set(${out} ${limit} PARENT_SCOPE)
endfunction()

# Every test added so far in the current folder that names no limit gets
# TMOX_TEST_TIMEOUT (called at the end of each folder that adds tests: a
# folder's tests are out of reach of another's).
function(tmox_bound_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property("${test}" TIMEOUT limit)
    if(NOT limit)
      set_tests_properties("${test}" PROPERTIES TIMEOUT ${TMOX_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()
