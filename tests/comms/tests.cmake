# The communications object runs against the development server.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcomms)
