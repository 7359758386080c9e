# The shared setup of the end-to-end tests: the built client in a program folder of its own on
# a private X display, a scripted server side (halvora_e2e_support), and the real program's
# Application in-process against a server (halvora_app_support).
if(HALVORA_WIDGETS)
  add_library(halvora_e2e_support STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/support/client_program.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/scripted_peer.cpp)
  halvora_warnings(halvora_e2e_support)
  target_include_directories(halvora_e2e_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(halvora_e2e_support PUBLIC halvora_net Qt6::Network Qt6::Widgets Qt6::Test
                        GTest::gtest)
  foreach(dep halvora halvora_art)
    if(TARGET ${dep})
      add_dependencies(halvora_e2e_support ${dep})
    endif()
  endforeach()

  add_library(halvora_app_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/app_client.cpp)
  halvora_warnings(halvora_app_support)
  target_include_directories(halvora_app_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(halvora_app_support PUBLIC halvora_application Qt6::Test GTest::gtest)
endif()
