# The layering check: its tests run on small trees, and the program checks the
# checkout itself on every run (its result depends on the sources, so it is a
# plain CTest test that scripts/test never skips).
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cpp")
add_executable(tmox-check-layers "${CMAKE_CURRENT_LIST_DIR}/check_layers.cpp"
                                 "${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cpp")
target_include_directories(tmox-check-layers PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}")
add_test(NAME layers:source-tree COMMAND tmox-check-layers "${CMAKE_SOURCE_DIR}")
# 131 s at its longest, on a loaded machine.
set_tests_properties(layers:source-tree PROPERTIES TIMEOUT ${TMOX_TEST_TIMEOUT_MOST})

# The dialog and window classes that nothing of the product constructs: only
# those on the program's list, which only shrinks.
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/DialogCheck.cpp")
add_executable(tmox-check-dialogs "${CMAKE_CURRENT_LIST_DIR}/check_dialogs.cpp"
                                  "${CMAKE_CURRENT_LIST_DIR}/DialogCheck.cpp")
target_include_directories(tmox-check-dialogs PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}")
add_test(NAME dialogs:source-tree COMMAND tmox-check-dialogs "${CMAKE_SOURCE_DIR}")

# Fixed waits before a look and ports freed then used, in the tests: only
# those on tests/architecture/fixed-waits.txt, each with its reason.
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/WaitCheck.cpp")
add_executable(tmox-check-waits "${CMAKE_CURRENT_LIST_DIR}/check_waits.cpp"
                                "${CMAKE_CURRENT_LIST_DIR}/WaitCheck.cpp"
                                "${CMAKE_CURRENT_LIST_DIR}/DialogCheck.cpp")
target_include_directories(tmox-check-waits PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}")
add_test(NAME waits:source-tree COMMAND tmox-check-waits "${CMAKE_SOURCE_DIR}")
