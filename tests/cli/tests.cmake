# The command-line tests link the command library and run the built tmox.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcli)
add_dependencies(${TMOX_TEST_TARGET} tmox)
