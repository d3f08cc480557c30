# What each fuzz target links, shared by the libFuzzer build (fuzz/CMakeLists.txt)
# and the CTest replay (fuzz/Replay.cmake): fuzz_cli_* read what the command
# line reads and link its library; fuzz_replies builds every registered reply
# class, so the protocol library is linked whole; fuzz_plist reads the
# installer helper's property lists; fuzz_installer_package the upgrade
# package the communications layer unpacks; fuzz_java_strings the string
# conversions of the Java interfaces; fuzz_host_strings the texts host
# programs pass the integration's exported helpers and the web editor's
# colon-form paths. The targets of
# TMOX_FUZZ_QT_TARGETS read what the desktop client reads and link its
# library (they are left out of a build without it).
set(TMOX_FUZZ_QT_TARGETS fuzz_outside_image fuzz_tracker_xml fuzz_gui_plugin fuzz_drop_payload)

# Whether the target can be built here (a Qt target needs the desktop client).
function(tmox_fuzz_buildable name out)
  if((name IN_LIST TMOX_FUZZ_QT_TARGETS AND NOT TARGET tmoxgui) OR
     (name STREQUAL "fuzz_java_strings" AND NOT TARGET tmoxjnicommon))
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(tmox_fuzz_link target name)
  if(name MATCHES "^fuzz_cli_")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxcli>")
  elseif(name STREQUAL "fuzz_plist")
    target_link_libraries(${target} PRIVATE tmoxinstallerreaders)
  elseif(name STREQUAL "fuzz_replies")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tmoxprotocol>")
  elseif(name STREQUAL "fuzz_installer_package")
    target_link_libraries(${target} PRIVATE tmoxcomms)
  elseif(name STREQUAL "fuzz_java_strings")
    target_link_libraries(${target} PRIVATE tmoxjnicommon)
  elseif(name STREQUAL "fuzz_host_strings")
    # The integration's host-text and path helpers stand on the foundation alone.
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/integration/paths/ZazoHostText.cpp"
                                     "${CMAKE_SOURCE_DIR}/integration/paths/ZazoFormattedStrings.cpp"
                                     "${CMAKE_SOURCE_DIR}/integration/webeditor/ZazoHFSPaths.cpp")
    target_link_libraries(${target} PRIVATE tmoxfoundation)
  elseif(name IN_LIST TMOX_FUZZ_QT_TARGETS)
    target_link_libraries(${target} PRIVATE tmoxgui)
  else()
    target_link_libraries(${target} PRIVATE tmoxprotocol)
  endif()
endfunction()
