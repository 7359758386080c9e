# The real client under Xvfb, driven with xdotool, against an in-process peer that scripts the
# server's side and checks every byte the client sends.
halvora_test_folder(play_e2e ON halvora_e2e_support)
