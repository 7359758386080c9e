# Renderer, loop, movement, game window and session: widgets, run under the shared QApplication main.
halvora_test_folder(game ON halvora_game Qt6::Test)
if(TARGET tests_game)
  # The end-to-end test runs the real program's Application in-process.
  target_link_libraries(tests_game PRIVATE halvora_app_support halvora_e2e_support)
endif()
