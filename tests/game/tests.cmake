# Renderer, loop, movement, game window and session: widgets, run under the shared QApplication main.
halvora_test_folder(game ON halvora_game Qt6::Test)
if(TARGET tests_game)
  # The end-to-end test runs the real program's Application in-process.
  target_sources(tests_game PRIVATE ${CMAKE_SOURCE_DIR}/src/app/application.cpp)
  target_link_libraries(tests_game PRIVATE halvora_frontend halvora_panels halvora_editors halvora_mapeditor)
endif()
