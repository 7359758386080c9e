// One handler family (HALVORA_FUZZ_FAMILY, set by fuzz/CMakeLists.txt) against arbitrary server
// messages: the input is the byte stream as it arrives, whole. It is applied twice, once to the
// start-up state and once to a state in the game, since many handlers only act in the game.
#include "data/client_state.h"
#include "families.h"
#include "net/dispatcher.h"
#include "net/framing.h"
#include <QByteArrayView>
#include <memory>

#ifndef HALVORA_FUZZ_FAMILY
#error "HALVORA_FUZZ_FAMILY names the handler family"
#endif

using namespace halvora;

namespace {

// A player in the game on map 1 with a class table, a few known items, shops and spells, and
// another player near.
std::unique_ptr<ClientState> Playing() {
    auto s = std::make_unique<ClientState>();
    s->ResizeClassTable(2);
    s->LocalPlayer = 1;
    s->GameActive = true;
    s->AwaitingMap = false;
    s->TimeOfDay = 1;
    s->CurrentMap.Name.assign(std::string_view("Town"));
    s->CurrentMap.Revision = 1;
    for (int i = 1; i <= 2; ++i) {
        s->SetPlayerName(i, i == 1 ? std::string_view("Aria") : std::string_view("Brand"));
        s->SetPlayerMap(i, 1);
        s->SetPlayerX(i, 6 + i);
        s->SetPlayerY(i, 7);
        s->SetPlayerSprite(i, i);
    }
    for (int i = 1; i <= 5; ++i) {
        s->ItemTable[i].Name.assign(std::string_view("Item"));
        s->SetPlayerInvItemNum(1, i, i);
        s->SetPlayerInvItemValue(1, i, 1);
        s->ShopTable[i].Name.assign(std::string_view("Shop"));
        s->SpellTable[i].Name.assign(std::string_view("Spell"));
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFamily& family = HandlerFamily(HALVORA_FUZZ_FAMILY);
    static const auto fresh = std::make_unique<ClientState>();
    static const auto playing = Playing();
    static auto state = std::make_unique<ClientState>();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const ClientState* start : {fresh.get(), playing.get()}) {
        ResetFuzzFiles();
        *state = *start;
        Dispatcher dispatcher;
        family.add(dispatcher, *state);
        dispatcher.feed(bytes);
        if (dispatcher.pending() > MaxMessageLength)
            __builtin_trap(); // the receive buffer must stay bounded
    }
    return 0;
}
