# The connection as players meet it: the round trip and the silence warning on the play screen,
# reconnecting after a lost connection, and requests the server never answers. The program's
# Application in-process against a scripted server side on 127.0.0.1.
halvora_test_folder(link ON halvora_app_support halvora_e2e_support Qt6::Test)
