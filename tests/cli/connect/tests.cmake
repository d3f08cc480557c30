# The connect tests run the built tmox against the development server and
# load a stand-in external authentication library.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>")
add_dependencies(${TMOX_TEST_TARGET} tmox)
include("${CMAKE_SOURCE_DIR}/tests/cli/connect/xauth_test_library.cmake")
