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
