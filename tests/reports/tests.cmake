# The report tests link the report library.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxreports)
