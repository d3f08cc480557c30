# The stand-in external authentication library, built once, for the test
# program TMOX_TEST_TARGET: its path is TMOX_XAUTH_TEST_LIBRARY.
if(NOT TARGET corvane_client_xauth)
  add_library(corvane_client_xauth SHARED "${CMAKE_SOURCE_DIR}/tests/cli/connect/xauth_test_library.c")
  set_target_properties(corvane_client_xauth PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/xauth")
endif()
add_dependencies(${TMOX_TEST_TARGET} corvane_client_xauth)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  TMOX_XAUTH_TEST_LIBRARY="$<TARGET_FILE:corvane_client_xauth>")
