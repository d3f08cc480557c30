# The shell extension's C host: TSI_ calls against a devserver, the dialog
# driver answering the dialogs they open.
if(TARGET TavrinMOXSCCI AND TARGET tmox-devserver)
  add_executable(integration_shell_host "${CMAKE_SOURCE_DIR}/tests/integration/shell/ShellHost.c")
  target_include_directories(integration_shell_host PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(integration_shell_host PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(integration_shell_host TavrinMOXSCCI tmoxdialogdriver integration_driver_host tmox-devserver)
  add_test(NAME integration_shell:host
           COMMAND integration_shell_host "$<TARGET_FILE:TavrinMOXSCCI>" "$<TARGET_FILE:tmoxdialogdriver>"
                   "$<TARGET_FILE:integration_driver_host>" "$<TARGET_FILE:tmox-devserver>"
                   "${CMAKE_SOURCE_DIR}/tests/integration/shell/shell.script")
  # As for the other C hosts: the library takes Qt with it, so leaks are not read.
  set_tests_properties(integration_shell:host PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
endif()

# The host get dialog as the shell extension's TSI_Get_Mac opens it, on a
# virtual X server.
if(TARGET TavrinMOXSCCI AND TARGET tmox-devserver)
  add_executable(tmox-shell-shot "${CMAKE_SOURCE_DIR}/tests/integration/shell/ShellShotMain.c")
  target_link_libraries(tmox-shell-shot PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(tmox-shell-shot TavrinMOXSCCI integration_driver_host)
  add_test(NAME screenshot:shell-get
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Get Files")
  set_tests_properties(screenshot:shell-get PROPERTIES TIMEOUT 120
    ENVIRONMENT "TMOX_SCREENSHOT_BUILD=${CMAKE_BINARY_DIR};TMOX_SCREENSHOT_HOST=tmox-shell-shot;TMOX_SCREENSHOT_AS=shell-get")
endif()

# The message box of a selection outside the working directory, after the
# driver accepted the get dialog.
if(TARGET TavrinMOXSCCI AND TARGET tmox-devserver)
  add_dependencies(tmox-shell-shot tmoxdialogdriver)
  add_test(NAME screenshot:shell-refusal
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX" --refuse)
  set_tests_properties(screenshot:shell-refusal PROPERTIES TIMEOUT 120
    ENVIRONMENT "TMOX_SCREENSHOT_BUILD=${CMAKE_BINARY_DIR};TMOX_SCREENSHOT_HOST=tmox-shell-shot;TMOX_SCREENSHOT_AS=shell-refusal;TMOX_DIALOG_SCRIPT=${CMAKE_SOURCE_DIR}/tests/integration/shell/refuse.script")
endif()
