/*
 * Registers one dispatcher handler for each server message name. Each handler reads its fields by
 * position from the MessageReader and writes them into ClientState or passes them to ChatUi. The
 * handlers keep references to state and ui, so both must outlive any dispatch through these
 * handlers, while send is moved into the reportmap handler. The six chat names share one lambda
 * that differs only in whether its lines can be ignored and whether it is private.
 */
#include "chat_handlers.h"
#include "data/latin1.h"
#include "numeric.h"
#include "requests.h"
#include <algorithm>

namespace halvora {

namespace {

// The palette colour of a chat line; anything else (out of range, not a number, too large for
// the field) draws in the fallback colour rather than losing the line.
int ChatColour(const MessageReader& r, int field) {
    const auto colour = NarrowI16(ReadNumber(r.raw(field)));
    // A colour field of 16 fits the 16-bit range but fails the 0..15 test, so that line draws in
    // colour 15.
    return colour && *colour >= 0 && *colour <= 15 ? *colour : ChatFallbackColour;
}

} // namespace

void RegisterChatHandlers(Dispatcher& d, ClientState& state, ChatUi& ui,
                          std::function<void(const QByteArray&)> send) {
    // personal and ignorable are worked out once for each name and captured by value.
    for (const auto name : ChatMessageNames) {
        const bool personal = name == PrivateChatMessage;
        const bool ignorable =
            std::ranges::find(IgnorableChatMessages, name) != IgnorableChatMessages.end();
        d.registerHandler(name, [&ui, personal, ignorable](const MessageReader& r) {
            const QString text = r.text(1);
            const int colour = ChatColour(r, 2);
            // An ignored line returns before it is shown and before the private-message notice.
            if (ignorable && ui.ignores(text))
                return;
            ui.appendChat(text, colour);
            // The notice always follows the appended line, never comes before it.
            if (personal)
                ui.privateMessageArrived();
        });
    }

    d.registerHandler("time", [&state, &ui](const MessageReader& r) {
        const std::int32_t time = r.i32(1);
        state.TimeOfDay = time; // drawn as night only when 1
        // Only 0 gives the dawn line; every other value gives the night line, even though only 1
        // draws as night.
        if (time == 0)
            ui.appendChat(Latin1(DayDawnedText), DayDawnedColour);
        else
            ui.appendChat(Latin1(NightFallenText), NightFallenColour);
    });

    // No weather is shown; the field is read like any other and has no effect.
    d.registerHandler("weather", [](const MessageReader& r) { (void)r.i32(1); });

    d.registerHandler("partymember", [&state](const MessageReader& r) {
        const std::int32_t partner = r.i32(1);
        // With no local player, the partner number is dropped.
        if (PlayerRecord* me = state.localPlayer())
            me->PartyPartner = partner;
    });

    d.registerHandler("mapkey", [&state](const MessageReader& r) {
        const std::int32_t x = r.i32(1);
        const std::int32_t y = r.i32(2);
        const std::uint8_t open = r.u8(3);
        // A key for a position with no door record is dropped.
        if (TileDoorState* door = state.door(x, y))
            door->DoorOpen = open;
    });

    d.registerHandler("reportmap", [send = std::move(send)](const MessageReader& r) {
        // The answer is a WarpTo request built from field 1 and sent at once through send.
        send(req::WarpTo(r.i32(1)));
    });

    d.registerHandler("updateitem", [&state](const MessageReader& r) {
        const int n = r.index(1, 1, ItemCapacity);
        const std::string_view name = r.latin1(2);
        const std::int16_t pic = r.i16(3);
        const std::uint8_t kind = r.u8(4);
        const std::int16_t bonusStat = r.i16(5);
        const std::int16_t bonusAmount = r.i16(6);
        ItemRecord& item = state.ItemTable[n];
        item.Name.assign(name);
        item.Pic = pic;
        item.Kind = kind;
        // The arguments and the unbreakable flag are not in the message, so they are reset to keep
        // no earlier values.
        item.Arg1 = item.Arg2 = item.Arg3 = 0;
        item.Unbreakable = 0;
        item.BonusStat = bonusStat;
        item.BonusAmount = bonusAmount;
    });

    // Only the name and the sprite travel; everything else of the NPC is cleared.
    d.registerHandler("updatenpc", [&state](const MessageReader& r) {
        const int n = r.index(1, 1, NpcCapacity);
        const std::string_view name = r.latin1(2);
        const std::int16_t sprite = r.i16(3);
        NpcRecord& npc = state.NpcTable[n];
        // The whole record is reset before the name and the sprite are written.
        npc = NpcRecord{};
        npc.Name.assign(name);
        npc.Sprite = sprite;
    });

    d.registerHandler("updateshop", [&state](const MessageReader& r) {
        const int n = r.index(1, 1, ShopCapacity);
        // Only the shop's name changes; its other fields keep their values.
        state.ShopTable[n].Name.assign(r.latin1(2));
    });

    d.registerHandler("updatespell", [&state](const MessageReader& r) {
        const int n = r.index(1, 1, SpellCapacity);
        state.SpellTable[n].Name.assign(r.latin1(2));
    });
}

} // namespace halvora
