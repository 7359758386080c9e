#pragma once
// Map transfer: which map the player enters and whether the cached copy is current, the
// whole map when it is not, the map's items and NPCs, and the signal that makes it current.
#include "dispatcher.h"
#include <QByteArray>

namespace halvora {

class AppPaths;
class ClientState;

// What the map-transfer handlers need from the rest of the program.
class MapUi {
public:
    virtual ~MapUi() = default;
    virtual void SendToServer(const QByteArray& framedMessage) = 0;
    // Map data arrived while the map editor was open: hide it and close its dialogs.
    virtual void closeMapEditor() = 0;
    virtual void startMusic(int number) = 0;
    virtual void stopMusic() = 0;
    // Map `number` has become the current one (its cache file, if it came, is saved by now).
    virtual void mapCompleted(int number) { (void)number; }
};

void RegisterMapHandlers(Dispatcher& dispatcher, ClientState& state, const AppPaths& paths,
                         MapUi& ui);

} // namespace halvora
