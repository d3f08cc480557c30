# The asynchronous query service runs against the development server; the
# same program is built with ThreadSanitizer by scripts/test.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcomms)
