# Opening the map properties dialog beside filling one list of the same strings.
if(TARGET halvora_mapeditor)
  halvora_bench(bench_map_properties ${CMAKE_CURRENT_LIST_DIR}/bench_map_properties.cpp)
  target_link_libraries(bench_map_properties PRIVATE halvora_mapeditor halvora_frontend)
endif()
