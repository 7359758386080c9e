# The map editor's operations, without a screen.
if(TARGET halvora_mapedit)
  halvora_test_folder(mapedit OFF halvora_mapedit halvora_play)
endif()
