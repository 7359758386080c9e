# Message handlers against a fresh ClientState and recording UI sinks: no widgets.
halvora_test_folder(handlers OFF halvora_net)
