# The end-to-end login loads the stand-in external authentication library
# of the connect tests.
include("${CMAKE_SOURCE_DIR}/tests/cli/connect/xauth_test_library.cmake")
