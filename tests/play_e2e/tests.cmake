# The real client under Xvfb, driven with xdotool, against an in-process peer that scripts the
# server's side and checks every byte the client sends.
halvora_test_folder(play_e2e ON halvora_net Qt6::Network Qt6::Test)
if(TARGET tests_play_e2e AND TARGET halvora)
  add_dependencies(tests_play_e2e halvora)
endif()
if(TARGET tests_play_e2e AND TARGET halvora_art)
  add_dependencies(tests_play_e2e halvora_art)
endif()
