# What each fuzz target links, shared by the libFuzzer build (fuzz/CMakeLists.txt)
# and the CTest replay (fuzz/Replay.cmake): fuzz_cli_* read what the command
# line reads and link its library; fuzz_replies builds every registered reply
# class, so the protocol library is linked whole; fuzz_plist reads the
# installer helper's property lists; fuzz_installer_package the upgrade
# package the communications layer unpacks, and fuzz_metadata_batch the
# rewrites of its metadata batch; fuzz_java_strings the string
# conversions of the Java interfaces; fuzz_java_natives the natives of
# libtmoxapi on a stand-in JNIEnv; fuzz_host_strings the texts host
# programs pass the integration's exported helpers and the web editor's
# colon-form paths; fuzz_shell_paths the shell extension's path arrays and
# the exported helpers on a connection to a devserver it starts (the entry
# points' sources and the tests' devserver starter compiled in), as
# fuzz_webeditor_calls the web editor's site calls, fuzz_tracker_calls the
# issue tracker add-in's calls and fuzz_integration_natives the
# integration's own Java natives (on the stand-in JNIEnv) do. The targets of
# TMOX_FUZZ_QT_TARGETS read what the desktop client reads and link its
# library (they are left out of a build without it).
set(TMOX_FUZZ_QT_TARGETS fuzz_outside_image fuzz_tracker_xml fuzz_gui_plugin fuzz_drop_payload fuzz_shell_paths
    fuzz_webeditor_calls fuzz_tracker_calls fuzz_integration_natives)
# The targets that play a host program on a devserver they start, with the
# entry points' sources each compiles in.
set(TMOX_FUZZ_HOST_ENTRY_fuzz_shell_paths integration/entry/ZazoShellEntryPoints.cpp
    integration/entry/ZazoExportedHelpers.cpp)
set(TMOX_FUZZ_HOST_ENTRY_fuzz_webeditor_calls integration/entry/ZazoWebEditorEntry.cpp)
# The tracker's entry points look for the other families' adapters (the
# shell extension's is defined with its entry points).
set(TMOX_FUZZ_HOST_ENTRY_fuzz_tracker_calls integration/entry/ZazoTrackerEntry.cpp
    integration/entry/ZazoShellEntryPoints.cpp)
set(TMOX_FUZZ_HOST_ENTRY_fuzz_integration_natives integration/entry/ZazoJavaNatives.cpp)

# Whether the target can be built here (a Qt target needs the desktop client).
function(tmox_fuzz_buildable name out)
  if((name IN_LIST TMOX_FUZZ_QT_TARGETS AND NOT TARGET tmoxgui) OR
     (name STREQUAL "fuzz_java_strings" AND NOT TARGET tmoxjnicommon) OR
     (name STREQUAL "fuzz_java_natives" AND NOT TARGET tmoxapi) OR
     (DEFINED TMOX_FUZZ_HOST_ENTRY_${name} AND NOT (TARGET tmoxintegration AND TARGET tmox-devserver)))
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
  elseif(name STREQUAL "fuzz_installer_package" OR name STREQUAL "fuzz_metadata_batch")
    target_link_libraries(${target} PRIVATE tmoxcomms)
  elseif(name STREQUAL "fuzz_java_strings")
    target_link_libraries(${target} PRIVATE tmoxjnicommon)
  elseif(name STREQUAL "fuzz_java_natives")
    target_link_libraries(${target} PRIVATE tmoxapi tmoxjnicommon)
  elseif(name STREQUAL "fuzz_host_strings")
    # The integration's host-text and path helpers stand on the foundation alone.
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/integration/paths/ZazoHostText.cpp"
                                     "${CMAKE_SOURCE_DIR}/integration/paths/ZazoFormattedStrings.cpp"
                                     "${CMAKE_SOURCE_DIR}/integration/webeditor/ZazoHFSPaths.cpp")
    target_link_libraries(${target} PRIVATE tmoxfoundation)
  elseif(DEFINED TMOX_FUZZ_HOST_ENTRY_${name})
    list(TRANSFORM TMOX_FUZZ_HOST_ENTRY_${name} PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE entry)
    target_sources(${target} PRIVATE ${entry} "${CMAKE_SOURCE_DIR}/tests/support/DevServer.cpp")
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_compile_definitions(${target} PRIVATE TMOX_BUILD_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(${target} PRIVATE tmoxintegration)
    add_dependencies(${target} tmox-devserver)
  elseif(name IN_LIST TMOX_FUZZ_QT_TARGETS)
    target_link_libraries(${target} PRIVATE tmoxgui)
  else()
    target_link_libraries(${target} PRIVATE tmoxprotocol)
  endif()
endfunction()
