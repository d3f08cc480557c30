# The file list tests run tmox beside the client on the same working folder.
add_dependencies(${TMOX_TEST_TARGET} tmox)
