# The editors' rules between records and controls, and the editor messages' handlers: no widgets.
halvora_test_folder(editor_forms OFF halvora_editor_forms)
