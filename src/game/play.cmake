# Input rules, the chat line and its commands: logic over the client state with no widgets, so
# it builds and is tested in every configuration. The game window links it.
add_library(halvora_play STATIC
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp ${CMAKE_CURRENT_LIST_DIR}/input.h
  ${CMAKE_CURRENT_LIST_DIR}/chat_line.cpp ${CMAKE_CURRENT_LIST_DIR}/chat_line.h
  ${CMAKE_CURRENT_LIST_DIR}/chat_commands.cpp ${CMAKE_CURRENT_LIST_DIR}/chat_commands.h
  ${CMAKE_CURRENT_LIST_DIR}/name_completion.cpp ${CMAKE_CURRENT_LIST_DIR}/name_completion.h
  ${CMAKE_CURRENT_LIST_DIR}/key_bindings.cpp ${CMAKE_CURRENT_LIST_DIR}/key_bindings.h)
halvora_warnings(halvora_play)
target_link_libraries(halvora_play PUBLIC halvora_net)
