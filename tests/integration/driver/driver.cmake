# The dialog driver stand-in hosts load (tests/integration/support/DialogDriver.h),
# and its own test: a host without a Qt application logs in through the host
# login dialog the driver answers.
add_library(tmoxdialogdriver SHARED "${CMAKE_SOURCE_DIR}/tests/integration/support/DialogDriver.cpp")
target_include_directories(tmoxdialogdriver PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}")
target_compile_definitions(tmoxdialogdriver PRIVATE TMOX_MODAL_STEPS_QT_ONLY)
target_link_libraries(tmoxdialogdriver PRIVATE Qt5::Widgets Qt5::PrintSupport)
set_target_properties(tmoxdialogdriver PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_executable(integration_driver_host "${CMAKE_SOURCE_DIR}/tests/integration/driver/DriverHostMain.cpp"
                                       "${CMAKE_SOURCE_DIR}/tests/support/DevServer.cpp")
target_include_directories(integration_driver_host PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(integration_driver_host PRIVATE tmoxintegration ${CMAKE_DL_LIBS})
target_compile_definitions(integration_driver_host PRIVATE TMOX_BUILD_DIR="${CMAKE_BINARY_DIR}")
target_link_options(integration_driver_host PRIVATE -no-pie)
add_dependencies(integration_driver_host tmoxdialogdriver)
if(TARGET tmox-devserver)
  add_dependencies(integration_driver_host tmox-devserver)
  set(TMOX_DRIVER_DIR "${CMAKE_SOURCE_DIR}/tests/integration/driver")
  add_test(NAME integration_driver:login
           COMMAND sh -c "home=$(mktemp -d) messages=$(mktemp) && trap 'rm -rf \"$home\" \"$messages\"' EXIT && HOME=\"$home\" TMOX_DIALOG_MESSAGES=\"$messages\" \"$0\" login \"$1\" \"$2\""
                   "$<TARGET_FILE:integration_driver_host>" "$<TARGET_FILE:tmoxdialogdriver>"
                   "${TMOX_DRIVER_DIR}/login.messages")
  set_tests_properties(integration_driver:login PROPERTIES TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TMOX_DIALOG_SCRIPT=${TMOX_DRIVER_DIR}/login.script"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
endif()

# The C hosts that use the driver.
include("${CMAKE_SOURCE_DIR}/tests/integration/shell/shell.cmake")
