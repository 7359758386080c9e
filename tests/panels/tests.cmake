# The panels and dialogs on a real game window, their rules, and the real program's panels
# against an in-process peer: widgets, run under the shared QApplication main.
halvora_test_folder(panels ON halvora_panels halvora_editors halvora_frontend Qt6::Test)
if(TARGET tests_panels)
  target_link_libraries(tests_panels PRIVATE halvora_app_support halvora_e2e_support)
endif()
