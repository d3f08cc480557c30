# A newcomer's first session: the README's blocks, and the built tmox against
# the development server.
add_dependencies(${TMOX_TEST_TARGET} tmox)
