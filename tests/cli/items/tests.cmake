# The item forms of the file commands run the built tmox against the
# development server from folders of a working folder.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>")
add_dependencies(${TMOX_TEST_TARGET} tmox)
