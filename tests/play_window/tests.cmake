# The input layer plugged into the real game window and loop: keys, clicks, chat, passes.
halvora_test_folder(play_window ON halvora_game Qt6::Test)
