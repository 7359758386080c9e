halvora_test_folder(data OFF halvora_data)
