# The tracker's add-in entry points are called the way the add-in calls
# them: through the shared library, loaded by its path.
if(TARGET TavrinMOXSCCI)
  add_dependencies(${target} TavrinMOXSCCI)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  target_compile_definitions(${target} PRIVATE TMOX_SCCI_LIBRARY="$<TARGET_FILE:TavrinMOXSCCI>")
endif()
