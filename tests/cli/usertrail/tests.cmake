# The user's road through tmox, end to end against the development server.
add_dependencies(${TMOX_TEST_TARGET} tmox)
