# The receive path and whole-map decoding, each beside a baseline in the same run.
halvora_bench(bench_receive bench_receive.cpp)
target_link_libraries(bench_receive PRIVATE halvora_net)
halvora_bench(bench_mapdata bench_mapdata.cpp)
target_link_libraries(bench_mapdata PRIVATE halvora_net)
