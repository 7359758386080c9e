#pragma once
// "editmap": the server opens the map editor.
#include "dispatcher.h"

namespace halvora {

class MapEditorUi {
public:
    virtual ~MapEditorUi() = default;
    virtual void OpenMapEditor() = 0;
};

void RegisterMapEditorHandlers(Dispatcher& dispatcher, MapEditorUi& ui);

} // namespace halvora
