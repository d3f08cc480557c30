# The host adapters through the real library: the stand-in web editor loads
# the plug-in bundle, which loads the library from the application data folder.
add_dependencies(${TMOX_TEST_TARGET} tmox-webeditor-host TavrinMOXSCCI tmoxdialogdriver TavrinMOXDreamweaver
                 TavrinMOXFinderServices)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  "TMOX_WEBEDITOR_HOST=\"$<TARGET_FILE:tmox-webeditor-host>\""
  "TMOX_SCCI_LIBRARY=\"$<TARGET_FILE:TavrinMOXSCCI>\""
  "TMOX_DIALOG_DRIVER=\"$<TARGET_FILE:tmoxdialogdriver>\""
  "TMOX_DREAMWEAVER_BUNDLE=\"$<TARGET_FILE:TavrinMOXDreamweaver>\""
  "TMOX_FINDER_SERVICES=\"$<TARGET_FILE:TavrinMOXFinderServices>\"")
# The launch starts the real desktop client.
add_dependencies(${TMOX_TEST_TARGET} TavrinMOXClient)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE "TMOX_DESKTOP_CLIENT=\"$<TARGET_FILE:TavrinMOXClient>\"")

# The host check-out dialog as the services helper opens it, on a virtual X
# server (the helper run by tmox-finder-services-shot in the build's tests
# folder).
configure_file("${CMAKE_CURRENT_LIST_DIR}/finder-services-shot.sh" "${CMAKE_BINARY_DIR}/tests/tmox-finder-services-shot"
               COPYONLY)
add_dependencies(${TMOX_TEST_TARGET} integration_driver_host)
if(TARGET tmox-devserver)
  add_test(NAME screenshot:finder-services-checkout
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Check Out Files" checkout)
  set_tests_properties(screenshot:finder-services-checkout PROPERTIES TIMEOUT 120
    ENVIRONMENT "TMOX_SCREENSHOT_BUILD=${CMAKE_BINARY_DIR};TMOX_SCREENSHOT_HOST=tmox-finder-services-shot;TMOX_SCREENSHOT_AS=finder-services-checkout")
endif()

# The web editor as it loads the plug-in bundle, for a check-out and a check-in.
add_executable(tmox-bundle-editor "${CMAKE_CURRENT_LIST_DIR}/BundleEditor.cpp")
target_link_libraries(tmox-bundle-editor PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${TMOX_TEST_TARGET} tmox-bundle-editor)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE "TMOX_BUNDLE_EDITOR=\"$<TARGET_FILE:tmox-bundle-editor>\"")
