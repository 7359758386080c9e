# The inventory grid's 250 ms tick beside memcpy of the 50 cells it would copy.
if(HALVORA_WIDGETS)
  halvora_bench(bench_inventory ${CMAKE_CURRENT_LIST_DIR}/bench_inventory.cpp)
  target_include_directories(bench_inventory PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(bench_inventory PRIVATE halvora_panels)
endif()
