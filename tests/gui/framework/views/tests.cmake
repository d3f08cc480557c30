# The syntax highlighter factory reads its definitions beside the program.
tmox_copy_syntax_definitions(${TMOX_TEST_TARGET})
