# The real client under Xvfb plays a map's music through FluidSynth's file driver; an
# in-process peer scripts the server's side.
halvora_test_folder(sound_e2e ON halvora_net halvora_sound Qt6::Network Qt6::Test)
if(TARGET tests_sound_e2e AND TARGET halvora)
  add_dependencies(tests_sound_e2e halvora)
endif()
if(TARGET tests_sound_e2e AND TARGET halvora_art)
  add_dependencies(tests_sound_e2e halvora_art)
endif()
