# Helpers shared by every folder's CMakeLists.

# tmox_glob_sources(OUT dir...): every .cpp/.c below the given folders, except main.cpp.
function(tmox_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_SOURCE_DIR}/${dir}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS
           "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.c")
      list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
      list(APPEND result ${found})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

macro(tmox_optional_subdirectory dir)
  if(EXISTS "${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt")
    add_subdirectory(${dir})
  endif()
endmacro()

# tmox_autogen_rescan(TARGET SOURCES...): with Ninja the moc step of an
# existing build folder runs again only when a file its depfile names
# changes, so a header or test source added later would never be scanned
# (its meta-object missing at link time). When the target's list of sources
# changes, configuring removes the step's timestamp and the next build runs it.
function(tmox_autogen_rescan target)
  get_target_property(dir ${target} BINARY_DIR)
  set(sources ${ARGN})
  list(SORT sources)
  string(REPLACE ";" "\n" text "${sources}")
  set(list_file "${dir}/CMakeFiles/${target}_autogen_sources.txt")
  set(old "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${list_file}" "${text}")
    file(REMOVE "${dir}/${target}_autogen/timestamp")
  endif()
endfunction()
