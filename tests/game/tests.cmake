# Renderer, loop, movement and game window: widgets, with their own QApplication main.
halvora_test_folder(game ON halvora_game Qt6::Test)
