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
