halvora_test_folder(server OFF halvora_server_core Qt6::Network)
