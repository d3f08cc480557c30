# The plug-in tests load the test report plug-ins and start small scripts.
include("${CMAKE_CURRENT_LIST_DIR}/fixtures/fixtures.cmake")
add_dependencies(${TMOX_TEST_TARGET} tmox_test_report_plugins)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE TMOX_TEST_REPORT_PLUGIN_DIR="${TMOX_TEST_REPORT_PLUGIN_DIR}")
