# The report command tests run the built tmox against the development server.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>")
add_dependencies(${TMOX_TEST_TARGET} tmox)
# The expected reports of the commands' output forms.
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE TMOX_CLI_REPORTS_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
