#pragma once
// The whole-map wire format shared by the incoming "mapdata" and the editor's upload "MAPDATA":
// after the map number come Name, the header, the 192 tiles row by row and the five NPC numbers.
#include "data/records.h"
#include "message.h"
#include "message_builder.h"

namespace halvora {

// Fields from Name to the fifth NPC number; with the map number and the name a message has
// 1 + 1 + MapWireFieldCount fields.
inline constexpr int MapWireFieldCount = 13 + 8 * MapTileCount + MapNpcCapacity; // 1554
// Field of tile (x, y)'s Ground in a whole-map message whose Name is field 2.
inline constexpr int MapWireTileField(int x, int y) {
    return 15 + 8 * (MapColumns * y + x);
}

// Appends Name (trimmed) ... Npcs 5; the caller has put the map number before.
void EncodeMapFields(MessageBuilder& b, const MapRecord& map);
// Reads Name ... Npcs 5 starting at firstField (the field holding Name: 2 in "mapdata") into a
// scratch record, then copies it into `out`, whose Trailer stays as it was. A short message or
// a value out of its range throws BadMessage and leaves `out` untouched.
void DecodeMapFields(const MessageReader& m, int firstField, MapRecord& out);

} // namespace halvora
