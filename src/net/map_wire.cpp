#include "map_wire.h"
#include "record_wire.h"

namespace halvora {

void EncodeMapFields(MessageBuilder& b, const MapRecord& map) {
    EncodeRecord(b, map, [](auto& x, auto& v) { ForEachMapField(x, v); });
}

void DecodeMapFields(const MessageReader& m, int firstField, MapRecord& out) {
    // Refuse a short message before doing any work.
    if (firstField < 0 || m.count() < firstField + MapWireFieldCount)
        throw BadMessage{};
    DecodeRecord(m, firstField, out, [](auto& x, auto& v) { ForEachMapField(x, v); });
}

} // namespace halvora
