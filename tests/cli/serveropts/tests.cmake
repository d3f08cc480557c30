# The server option tests run the built tmox against the development server.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcli)
add_dependencies(${TMOX_TEST_TARGET} tmox)
