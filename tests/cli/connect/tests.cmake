# The connect tests run the built tmox against the development server and
# load a stand-in external authentication library.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>")
add_dependencies(${TMOX_TEST_TARGET} tmox)
if(NOT TARGET corvane_client_xauth)
  add_library(corvane_client_xauth SHARED "${CMAKE_CURRENT_LIST_DIR}/xauth_test_library.c")
  set_target_properties(corvane_client_xauth PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/xauth")
endif()
add_dependencies(${TMOX_TEST_TARGET} corvane_client_xauth)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  TMOX_XAUTH_TEST_LIBRARY="$<TARGET_FILE:corvane_client_xauth>")
