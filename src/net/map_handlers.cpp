/*
 * Handles the five map-transfer messages through one MapTransfer shared by all of their handlers.
 * "checkformap" hides other players, loads a cached copy when its revision matches, and tells the
 * server whether the map is needed. "mapdata", "mapitemdata" and "mapnpcdata" fill the state's
 * Incoming areas, and "mapdone" commits them, sets the music, reports the time of day and signals
 * completion. The `transferring` field carries the map number from one message to the next.
 */
#include "map_handlers.h"
#include "data/client_state.h"
#include "data/map_file.h"
#include "map_wire.h"
#include "requests.h"
#include <array>

namespace halvora {
namespace {

// The members refer to the state, paths and UI. RegisterMapHandlers keeps this object alive
// through a shared_ptr held by every registered lambda.
struct MapTransfer {
    ClientState& state;
    const AppPaths& paths;
    MapUi& ui;
    std::int32_t transferring = 0; // the map whose copy IncomingMap holds or will hold

    void checkForMap(const MessageReader& m) {
        const std::int32_t number = m.i32(1);
        const std::int32_t revision = m.i32(2);
        // This number is what mapCompleted later reports, even when the cached file was loaded and
        // no "mapdata" follows.
        transferring = number;
        // Players of the map being left stay hidden until the server sends them again.
        for (int i = 1; i <= PlayerCapacity; ++i)
            if (i != state.LocalPlayer)
                state.SetPlayerMap(i, 0);
        state.ClearDoorStates();
        // The checks short-circuit: the revision is read only from a usable file, and the file is
        // loaded only when revisions match. A failed load therefore still requests the map.
        const bool current = MapFileIsUsable(paths, number) &&
                             ReadMapRevision(paths, number) == revision &&
                             LoadMapFile(state, paths, number);
        ui.SendToServer(req::NeedMap(!current));
    }

    void mapData(const MessageReader& m) {
        const std::int32_t number = m.i32(1);
        // A short or malformed map leaves IncomingMap as it was and is never saved.
        DecodeMapFields(m, 2, state.IncomingMap);
        // This is set only after the decode succeeded; a throw above leaves the previous number.
        transferring = number;
        SaveMapFile(state, paths, number); // a failed save only means fetching it again
        if (state.EditorActive) {
            state.EditorActive = false;
            ui.closeMapEditor();
        }
    }

    void mapItemData(const MessageReader& m) {
        // All items are read into a local array first, so a bad field leaves IncomingMapItems
        // unchanged. Index 0 is unused, so slots run 1..MapItemCapacity.
        std::array<MapItemSlot, MapItemCapacity + 1> items{};
        for (int i = 1; i <= MapItemCapacity; ++i) {
            // Item i takes fields 5i-4..5i, so item 2 reads fields 6..10.
            const int n = 5 * i - 4;
            items[static_cast<std::size_t>(i)] = {m.i16(n), m.i32(n + 1), m.i16(n + 2), m.u8(n + 3),
                                                  m.u8(n + 4)};
        }
        for (int i = 1; i <= MapItemCapacity; ++i)
            state.IncomingMapItems[i] = items[static_cast<std::size_t>(i)];
    }

    void mapNpcData(const MessageReader& m) {
        struct Entry {
            std::int16_t number;
            std::uint8_t x, y, dir;
        };
        std::array<Entry, MapNpcCapacity + 1> npcs{};
        for (int i = 1; i <= MapNpcCapacity; ++i) {
            // NPC i takes fields 4i-3..4i, so NPC 3 reads fields 9..12.
            const int n = 4 * i - 3;
            npcs[static_cast<std::size_t>(i)] = {m.i16(n), m.u8(n + 1), m.u8(n + 2), m.u8(n + 3)};
        }
        // Offsets, movement and attack state are not carried: they keep what they hold.
        for (int i = 1; i <= MapNpcCapacity; ++i) {
            const Entry& e = npcs[static_cast<std::size_t>(i)];
            MapNpcSlot& slot = state.IncomingMapNpcs[i];
            slot.NpcNum = e.number;
            slot.X = e.x;
            slot.Y = e.y;
            slot.Dir = e.dir;
        }
    }

    void mapDone(const MessageReader&) {
        // The commit comes before the music check, so Music is read from the newly committed map.
        state.CommitIncomingMap();
        state.AwaitingMap = false;
        if (state.CurrentMap.Music != 0)
            ui.startMusic(state.CurrentMap.Music);
        else
            ui.stopMusic();
        ui.SendToServer(req::GmTime(state.TimeOfDay));
        // This reports whichever number the last "checkformap" or successful "mapdata" recorded.
        ui.mapCompleted(transferring);
    }
};

using MapHandler = void (*)(MapTransfer&, const MessageReader&);
struct MapMessage {
    std::string_view name;
    MapHandler handle;
};

// The lambdas capture nothing, so they convert to plain function pointers, which lets the table be
// constexpr.
constexpr std::array<MapMessage, 5> MapMessages = {{
    {"checkformap", [](MapTransfer& t, const MessageReader& m) { t.checkForMap(m); }},
    {"mapdata", [](MapTransfer& t, const MessageReader& m) { t.mapData(m); }},
    {"mapitemdata", [](MapTransfer& t, const MessageReader& m) { t.mapItemData(m); }},
    {"mapnpcdata", [](MapTransfer& t, const MessageReader& m) { t.mapNpcData(m); }},
    {"mapdone", [](MapTransfer& t, const MessageReader& m) { t.mapDone(m); }},
}};

} // namespace

void RegisterMapHandlers(Dispatcher& dispatcher, ClientState& state, const AppPaths& paths,
                         MapUi& ui) {
    // A single object serves all five handlers, so one message's `transferring` is seen by the
    // next.
    auto transfer = std::make_shared<MapTransfer>(MapTransfer{state, paths, ui});
    for (const MapMessage& msg : MapMessages)
        dispatcher.registerHandler(msg.name, [transfer, handle = msg.handle](
                                                 const MessageReader& m) { handle(*transfer, m); });
}

} // namespace halvora
