halvora_test_folder(art OFF)
if(TARGET tests_art AND TARGET halvora_artgen)
  add_dependencies(tests_art halvora_art)
  target_compile_definitions(tests_art PRIVATE
    HALVORA_ARTGEN="$<TARGET_FILE:halvora_artgen>"
    HALVORA_ART_CATALOGUE="${HALVORA_ART_CATALOGUE}")
endif()
