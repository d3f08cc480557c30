add_dependencies(${TMOX_TEST_TARGET} tmox)
