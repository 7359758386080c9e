halvora_test_folder(net OFF halvora_net Qt6::Network)
