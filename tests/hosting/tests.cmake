# Hosting a world: TLS on the server and in the client (trust on first use), backups of the
# database. Real TCP on 127.0.0.1, in-process peers and the real server.
halvora_test_folder(hosting ON halvora_server_core halvora_e2e_support halvora_app_support)
if(TARGET tests_hosting)
  target_sources(tests_hosting PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/test_client.cpp)
  if(TARGET halvora-server)
    add_dependencies(tests_hosting halvora-server)
  endif()
endif()
