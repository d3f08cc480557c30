# The interface's message factory is tested on its own: its source and the
# command library (every message class registered).
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPIRequestFactory.cpp")
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>")
# The connect tests call the exported functions of the built library.
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxapi)
# The result records: the converters (hidden in the library) in the
# GoogleTest program, and a plain C program for the layouts and the releases
# as a C caller calls them (its own CTest test).
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/api/CMOXAPIRecords.cpp")
add_executable(tmoxapi_records_c_test "${CMAKE_SOURCE_DIR}/tests/api/tmoxapi_records_test.c")
set_source_files_properties("${CMAKE_SOURCE_DIR}/tests/api/tmoxapi_records_test.c" PROPERTIES LANGUAGE C)
set_target_properties(tmoxapi_records_c_test PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(tmoxapi_records_c_test PRIVATE -Werror -pedantic)
target_link_libraries(tmoxapi_records_c_test PRIVATE tmoxapi)
target_link_options(tmoxapi_records_c_test PRIVATE -no-pie)
add_test(NAME api:c-records COMMAND tmoxapi_records_c_test)
