# The editor panel and its dialogs in a game window, and the real program's Application
# against an in-process peer.
halvora_test_folder(mapeditor ON halvora_mapeditor Qt6::Test)
if(TARGET tests_mapeditor)
  target_link_libraries(tests_mapeditor PRIVATE halvora_app_support halvora_e2e_support)
endif()
