# The external report runs load the test report plug-ins.
include("${CMAKE_CURRENT_LIST_DIR}/../plugins/fixtures/fixtures.cmake")
add_dependencies(${TMOX_TEST_TARGET} tmox_test_report_plugins)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE TMOX_TEST_REPORT_PLUGIN_DIR="${TMOX_TEST_REPORT_PLUGIN_DIR}")

# Create Plug-in with the disk filling while the file is written: the local
# fault switch is read at start, so this class runs in a program of its own.
# Only a build with the switch has it.
if(TMOX_LOCAL_FAULTS)
  set(TMOX_PLUGIN_FAULT_DIR "${CMAKE_BINARY_DIR}/test-output/plugin-write-fault")
  add_test(NAME ${TMOX_TEST_TARGET}:CMOXReportsDlgPluginWriteFaultTest:armed
           COMMAND ${TMOX_TEST_TARGET} CMOXReportsDlgPluginWriteFaultTest WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  set_tests_properties(${TMOX_TEST_TARGET}:CMOXReportsDlgPluginWriteFaultTest:armed PROPERTIES
    ENVIRONMENT "TMOX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QT_QPA_PLATFORM=offscreen;TMOX_TEST_LOCAL_FAULT=write:ENOSPC:100:${TMOX_PLUGIN_FAULT_DIR}"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1;LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/gui/qt-lsan.supp")
endif()
