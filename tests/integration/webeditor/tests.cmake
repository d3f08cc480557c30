# The stand-in web editor the tests run: a plain program that loads the
# shared library and the dialog driver by path.
add_executable(tmox-webeditor-host "${CMAKE_CURRENT_LIST_DIR}/webeditor_host.cpp")
target_include_directories(tmox-webeditor-host PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(tmox-webeditor-host PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${TMOX_TEST_TARGET} tmox-webeditor-host TavrinMOXSCCI tmoxdialogdriver)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  "TMOX_WEBEDITOR_HOST=\"$<TARGET_FILE:tmox-webeditor-host>\""
  "TMOX_SCCI_LIBRARY=\"$<TARGET_FILE:TavrinMOXSCCI>\""
  "TMOX_DIALOG_DRIVER=\"$<TARGET_FILE:tmoxdialogdriver>\"")
