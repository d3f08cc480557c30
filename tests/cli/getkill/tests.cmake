# The kill tests of get run the built tmox against the development server.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>" util)
add_dependencies(${TMOX_TEST_TARGET} tmox)
