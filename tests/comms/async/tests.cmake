# The asynchronous query service runs against the development server; the
# same program is built with ThreadSanitizer by scripts/test.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcomms)
include("${CMAKE_SOURCE_DIR}/tests/cli/connect/xauth_test_library.cmake")
