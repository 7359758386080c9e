# Input rules, the chat line and its commands against a fresh ClientState: no widgets.
halvora_test_folder(play OFF halvora_play)
