# The stand-in issue-tracker library, loaded by the tests from the path
# TMOX_ZQINTEGRATION_LIBRARY.
add_dependencies(${TMOX_TEST_TARGET} zqintegration)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  TMOX_ZQINTEGRATION_LIBRARY="$<TARGET_FILE:zqintegration>")
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE ${CMAKE_DL_LIBS})
