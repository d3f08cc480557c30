# A host without a Qt application of its own: a plain program (no QTest main,
# which always makes an application) that runs the capsule sequences.
include("${CMAKE_SOURCE_DIR}/tests/cli/connect/xauth_test_library.cmake")
add_executable(integration_hostless_capsule "${CMAKE_SOURCE_DIR}/tests/integration/hostless/HostlessCapsuleMain.cpp")
set_target_properties(integration_hostless_capsule PROPERTIES AUTOMOC ON)
target_link_libraries(integration_hostless_capsule PRIVATE tmoxintegration)
target_link_options(integration_hostless_capsule PRIVATE -no-pie)
add_dependencies(integration_hostless_capsule corvane_client_xauth)
target_compile_definitions(integration_hostless_capsule PRIVATE
  TMOX_XAUTH_TEST_LIBRARY="$<TARGET_FILE:corvane_client_xauth>")
add_test(NAME integration_hostless:capsule COMMAND integration_hostless_capsule)
set_tests_properties(integration_hostless:capsule PROPERTIES TIMEOUT 120
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1;LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/gui/qt-lsan.supp")

# The stand-in host scripts/screenshot starts for TMOX_SCREENSHOT_HOST.
add_executable(tmox-integration-shot "${CMAKE_SOURCE_DIR}/tests/integration/support/IntegrationShotMain.cpp")
target_link_libraries(tmox-integration-shot PRIVATE tmoxintegration)
target_link_options(tmox-integration-shot PRIVATE -no-pie)
