# The code review tests run the built tmox against the development server and
# change reviews there through the communications object.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>" tmoxcomms)
add_dependencies(${TMOX_TEST_TARGET} tmox)
