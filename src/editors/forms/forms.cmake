# The editors' rules between records and controls: no widgets, so they build and are tested in
# every configuration. The editor screens link them.
file(GLOB editor_form_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/*.h)
add_library(halvora_editor_forms STATIC ${editor_form_sources})
halvora_warnings(halvora_editor_forms)
target_link_libraries(halvora_editor_forms PUBLIC halvora_net)
