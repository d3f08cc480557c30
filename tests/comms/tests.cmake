# The communications object runs against the development server and loads
# the stand-in external authentication library of the connect tests.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcomms)
include("${CMAKE_SOURCE_DIR}/tests/cli/connect/xauth_test_library.cmake")
