# The real client under Xvfb uses, drops and trades from the keyboard against an in-process peer
# that checks every byte the client sends.
halvora_test_folder(panels_play ON halvora_net Qt6::Network Qt6::Test)
if(TARGET tests_panels_play AND TARGET halvora)
  add_dependencies(tests_panels_play halvora)
endif()
if(TARGET tests_panels_play AND TARGET halvora_art)
  add_dependencies(tests_panels_play halvora_art)
endif()
