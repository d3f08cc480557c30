# What each fuzz target links, shared by the libFuzzer build (fuzz/CMakeLists.txt)
# and the CTest replay (fuzz/Replay.cmake): fuzz_cli_* read what the command
# line reads and link its library; fuzz_replies builds every registered reply
# class, so the protocol library is linked whole; fuzz_plist reads the
# installer helper's property lists.
function(tmox_fuzz_link target name)
  if(name MATCHES "^fuzz_cli_")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>")
  elseif(name STREQUAL "fuzz_plist")
    target_link_libraries(${target} PRIVATE tmoxinstallerreaders)
  elseif(name STREQUAL "fuzz_replies")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxprotocol>")
  else()
    target_link_libraries(${target} PRIVATE tmoxprotocol)
  endif()
endfunction()
