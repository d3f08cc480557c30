# The exported helpers called the way a plain C host calls them: loaded by
# path with dlopen, without Qt, buffers of the documented 1024 bytes.
if(TARGET TavrinMOXSCCI)
  add_executable(integration_helpers_host "${CMAKE_SOURCE_DIR}/tests/integration/entry/HelpersHost.c")
  target_include_directories(integration_helpers_host PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(integration_helpers_host PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(integration_helpers_host TavrinMOXSCCI)
  add_dependencies(${TMOX_TEST_TARGET} integration_helpers_host)
  add_test(NAME integration_entry:helpers-host
           COMMAND integration_helpers_host "$<TARGET_FILE:TavrinMOXSCCI>")
  # As for the load test: unloading takes Qt with it, so leaks are not read.
  set_tests_properties(integration_entry:helpers-host PROPERTIES TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
endif()
