# The index picker and the four editors: widget tests with an in-process peer on 127.0.0.1.
halvora_test_folder(editors ON halvora_editors Qt6::Test)
