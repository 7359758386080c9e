# The real client under Xvfb uses, drops and trades from the keyboard against an in-process peer
# that checks every byte the client sends.
halvora_test_folder(panels_play ON halvora_e2e_support)
