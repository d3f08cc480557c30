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

# Pictures of the host login dialog for a project (the login step of a
# connection context) and the locked working directory dialog, taken from
# the stand-in host on a virtual X server.
if(TARGET tmox-devserver)
  set(TMOX_INTEGRATION_SHOT_ENV "TMOX_SCREENSHOT_BUILD=${CMAKE_BINARY_DIR};TMOX_SCREENSHOT_HOST=tmox-integration-shot")
  add_test(NAME screenshot:integration-login
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX Login - Web" --dialog login --host KDev --project Web)
  set_tests_properties(screenshot:integration-login PROPERTIES
                       ENVIRONMENT "${TMOX_INTEGRATION_SHOT_ENV};TMOX_SCREENSHOT_AS=integration-login" TIMEOUT 120)
  add_test(NAME screenshot:integration-workdir-locked
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Set Working Directory" --dialog workdir --locked)
  set_tests_properties(screenshot:integration-workdir-locked PROPERTIES
                       ENVIRONMENT "${TMOX_INTEGRATION_SHOT_ENV};TMOX_SCREENSHOT_AS=integration-workdir-locked" TIMEOUT 120)
  # The changelists window a host opens through the operations object.
  add_test(NAME screenshot:integration-changelists
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Changelists" --dialog changelists --host Eclipse)
  set_tests_properties(screenshot:integration-changelists PROPERTIES
                       ENVIRONMENT "${TMOX_INTEGRATION_SHOT_ENV};TMOX_SCREENSHOT_AS=integration-changelists;TMOX_SCREENSHOT_SEED=changelist Demo - demo pending 0 Fix the build" TIMEOUT 120)
endif()

# The shared library a host loads: a plain C host loads and unloads it
# without a Qt application, and its dynamic symbols are exactly the entry
# points of the tables tests/integration/hostless/exports*.txt.
if(TARGET TavrinMOXSCCI)
  add_executable(integration_load_library "${CMAKE_SOURCE_DIR}/tests/integration/hostless/LoadLibraryMain.c")
  target_link_libraries(integration_load_library PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(integration_load_library TavrinMOXSCCI)
  add_test(NAME integration_hostless:load-library
           COMMAND integration_load_library "$<TARGET_FILE:TavrinMOXSCCI>")
  # Unloading the library unloads Qt with it: the start-up allocations of
  # those libraries can no longer be named (or suppressed) at exit, so leak
  # detection is off here; the capsule program checks the library's own.
  set_tests_properties(integration_hostless:load-library PROPERTIES TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  add_test(NAME integration_hostless:exports
           COMMAND "${CMAKE_SOURCE_DIR}/tests/integration/hostless/check-exports" "$<TARGET_FILE:TavrinMOXSCCI>"
                   "${CMAKE_SOURCE_DIR}/tests/integration/hostless")
endif()

# The dialog driver library and its test.
include("${CMAKE_SOURCE_DIR}/tests/integration/driver/driver.cmake")
