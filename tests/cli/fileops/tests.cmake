# The file operation tests run the built tmox against the development server;
# the question tests run it on a pseudo-terminal (forkpty).
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>" util)
add_dependencies(${TMOX_TEST_TARGET} tmox)
