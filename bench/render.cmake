# Composing one full frame beside memcpy of the same pixel bytes.
if(HALVORA_WIDGETS)
  halvora_bench(bench_render ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp)
  target_include_directories(bench_render PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(bench_render PRIVATE halvora_game)
endif()
