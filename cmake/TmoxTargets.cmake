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

# tmox_link_static_floors(TARGET LIBRARY...): a program the tests start
# thousands of times (tmox, the devserver) links the project's libraries it
# stands on statically even in a build whose libraries are shared: loading
# and relocating those at each start cost more than the run of most
# commands. The archives are made of the shared libraries' own objects
# (thin: they name the objects instead of copying them), so nothing is
# compiled twice.
#   tmox_link_static_floors(TARGET LIBRARY...)
function(tmox_link_static_floors target)
  set(archives)
  foreach(lib IN ITEMS ${ARGN})
    if(NOT TARGET ${lib})
      continue()
    endif()
    if(NOT TARGET ${lib}_archive)
      add_library(${lib}_archive STATIC $<TARGET_OBJECTS:${lib}>)
      set_target_properties(${lib}_archive PROPERTIES LINKER_LANGUAGE CXX)
      # What the library links from the system, without the project's own.
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(FILTER links EXCLUDE REGEX "^tmox")
        target_link_libraries(${lib}_archive INTERFACE ${links})
      endif()
    endif()
    list(APPEND archives ${lib}_archive)
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${archives}>")
endfunction()
