// Arbitrary bytes from the server, cut at arbitrary points, through framing and dispatch into a
// fresh ClientState with every handler registered. Each message is also read field by field and
// as every whole-record format, so the reader and decoders meet the same input.
#include "data/client_state.h"
#include "families.h"
#include "net/dispatcher.h"
#include "net/framing.h"
#include "net/map_wire.h"
#include "net/message.h"
#include "net/record_wire.h"
#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

using namespace halvora;

namespace {

void Probe(QByteArrayView message) {
    std::vector<QByteArrayView> fields;
    SplitFields(message, fields);
    const MessageReader r(std::span<const QByteArrayView>(fields.data(), fields.size()));
    // A few fields through every accessor (a throw is slow under the sanitizers; the decoders
    // below cover long messages).
    auto tryRead = [](auto f) {
        try {
            f();
        } catch (const BadMessage&) {
        }
    };
    for (int i = 0; i <= std::min(r.count(), 6); ++i) {
        tryRead([&] { (void)r.text(i); });
        tryRead([&] { (void)r.i32(i); });
        tryRead([&] { (void)r.i16(i); });
        tryRead([&] { (void)r.u8(i); });
        tryRead([&] { (void)r.dbl(i); });
        tryRead([&] { (void)r.index(i, 1, 70); });
    }
    // Each whole-record format, when the message is long enough to be one.
    static MapRecord map;
    static ItemRecord item;
    static NpcRecord npc;
    static ShopRecord shop;
    static SpellRecord spell;
    auto fieldsOf = [](auto& record, auto forEach) {
        WireCounter c;
        forEach(record, c);
        return 2 + c.n;
    };
    static const int mapFields = fieldsOf(map, [](auto& x, auto& v) { ForEachMapField(x, v); });
    static const int itemFields = fieldsOf(item, [](auto& x, auto& v) { ForEachItemField(x, v); });
    static const int npcFields = fieldsOf(npc, [](auto& x, auto& v) { ForEachNpcField(x, v); });
    static const int shopFields = fieldsOf(shop, [](auto& x, auto& v) { ForEachShopField(x, v); });
    static const int spellFields =
        fieldsOf(spell, [](auto& x, auto& v) { ForEachSpellField(x, v); });
    auto tryDecode = [&](int needed, auto& record, auto decode) {
        if (r.count() >= needed)
            tryRead([&] { decode(r, 2, record); });
    };
    tryDecode(mapFields, map, DecodeMapFields);
    tryDecode(itemFields, item, DecodeItemFields);
    tryDecode(npcFields, npc, DecodeNpcFields);
    tryDecode(shopFields, shop, DecodeShopFields);
    tryDecode(spellFields, spell, DecodeSpellFields);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Every input starts from the start-up state; copying it is much cheaper than building it.
    static const auto fresh = std::make_unique<ClientState>();
    static auto state = std::make_unique<ClientState>();
    *state = *fresh;
    ResetFuzzFiles();
    Dispatcher dispatcher;
    std::size_t traced = 0;
    dispatcher.setTraceHook([&](QByteArrayView) { ++traced; });
    RegisterAllHandlersForFuzz(dispatcher, *state);
    FrameBuffer probe;
    const std::function<void(QByteArrayView)> onMessage = Probe;

    while (in.remaining_bytes() > 0) {
        // Piece lengths come from the end of the input, the bytes from the front.
        const auto len = in.ConsumeIntegralInRange<std::size_t>(1, 40000);
        const auto piece = in.ConsumeBytes<char>(len);
        const QByteArrayView view(piece.data(), static_cast<qsizetype>(piece.size()));
        dispatcher.feed(view);
        probe.feed(view, onMessage);
        if (dispatcher.pending() > MaxMessageLength || probe.pending() > MaxMessageLength)
            __builtin_trap(); // the receive buffer must stay bounded
    }
    return 0;
}
