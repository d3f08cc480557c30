# The file list tests run tmox beside the client on the same working folder.
add_dependencies(${TMOX_TEST_TARGET} tmox)
# What's New opens the page installed beside the program.
tmox_copy_whats_new(${TMOX_TEST_TARGET})
