# The real client against the real sandbox server over TCP: the program under Xvfb driven with
# xdotool, and the program's Application in-process driven through its widgets.
halvora_test_folder(e2e ON halvora_server_core halvora_e2e_support halvora_app_support)
if(TARGET tests_e2e)
  target_sources(tests_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/test_client.cpp)
  if(TARGET halvora-server)
    add_dependencies(tests_e2e halvora-server)
  endif()
endif()
