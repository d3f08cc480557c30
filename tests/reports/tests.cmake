# The report tests link the report library.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxreports)
# The small expected files of the output forms.
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE TMOX_REPORTS_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
