#include "map_editor_handlers.h"

namespace halvora {

void RegisterMapEditorHandlers(Dispatcher& dispatcher, MapEditorUi& ui) {
    // No field is read; the server decides who may edit.
    dispatcher.registerHandler("editmap", [&ui](const MessageReader&) { ui.OpenMapEditor(); });
}

} // namespace halvora
