# The interface's message and command factories are tested on their own:
# their sources and the command library (every message and command class
# in their tables).
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPIRequestFactory.cpp"
               "${CMAKE_SOURCE_DIR}/api/CMOXAPICommandFactory.cpp")
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxcli)
# The connect tests call the exported functions of the built library.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxapi)
# The converters of the result records are hidden in the library: the
# GoogleTest program compiles them itself.
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPIRecords.cpp")
# Their allocation failures: the program's calls to malloc and calloc go
# through the records test's own, which fail the sizes a test arms and pass
# every other call on.
target_link_options(${TMOX_TEST_TARGET} PRIVATE "LINKER:--wrap=malloc" "LINKER:--wrap=calloc")
# The result rows of the promote and rebase commands are tested on their own.
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPICommands.cpp")
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPIPromoteCommands.cpp")
# The session user name kept by the interface's connect is read from its
# own copy of the application object.
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPIApp.cpp")
# The listing command's every-selection form, which no exported function
# uses, is run by the test itself.
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPICall.cpp"
               "${CMAKE_SOURCE_DIR}/api/CMOXAPIQueryCommands.cpp")
# The branch listing's filter is run on its own.
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPIBranchCommands.cpp")
