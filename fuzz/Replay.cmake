# Every fuzz target, built with the test build's sanitizers and a plain main
# (FuzzReplayMain.cpp), replays its inputs as one CTest test "fuzz:NAME": the
# corpus fuzz/corpus/NAME/ (seeds, and every crash input found, kept there as
# crash-*), or an empty input alone when the target has none. The targets
# that read what the desktop client reads are replayed where it is built.
include("${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cmake")
file(GLOB TMOX_FUZZ_REPLAY_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp")
foreach(src IN LISTS TMOX_FUZZ_REPLAY_SOURCES)
  get_filename_component(name "${src}" NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" short "${name}")
  tmox_fuzz_buildable(${name} buildable)
  if(NOT buildable)
    continue()
  endif()
  set(target "replay_${name}")
  add_executable(${target} "${src}" "${CMAKE_CURRENT_LIST_DIR}/FuzzReplayMain.cpp")
  tmox_fuzz_link(${target} ${name})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz-replay")
  add_test(NAME "fuzz:${short}" COMMAND ${target} "${CMAKE_CURRENT_LIST_DIR}/corpus/${short}")
  if(name IN_LIST TMOX_FUZZ_QT_TARGETS)
    # As the QTest programs run: Qt's allocations for the process's lifetime
    # are no leak of ours.
    set_tests_properties("fuzz:${short}" PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/gui/qt-lsan.supp")
  endif()
endforeach()
