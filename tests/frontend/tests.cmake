# Screens, start-up and configuration: widget tests with an in-process peer on 127.0.0.1.
halvora_test_folder(frontend ON halvora_frontend Qt6::Test)
