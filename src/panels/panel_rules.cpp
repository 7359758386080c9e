/*
 * Implements the panels' button rules as free functions over the client state, a clock and two
 * callbacks. Requests go out through the send callback as req:: messages, and refusals go to the
 * chat callback with a colour. The Buttons table gives each admin button's object name, caption,
 * minimum access and action. RunAdminButton checks the access level, then the player name for the
 * actions that need one, and then dispatches on the action.
 */
#include "panel_rules.h"
#include "data/latin1.h"
#include "game/chat_commands.h"
#include "net/numeric.h"
#include "net/requests.h"
#include "net/text_check.h"
#include "panel_texts.h"
#include <algorithm>

namespace halvora {

namespace {

using enum AdminAction;

// clang-format off
constexpr AdminButton Buttons[] = {
    {"btnKick",       "Kick",            1, Kick},
    {"btnLOC",        "Location",        2, Location},
    {"btnMapeditor",  "Map Editor",      2, MapEditor},
    {"btnMapreport",  "Map Report",      2, MapReport},
    {"btnRespawn",    "Respawn",         2, Respawn},
    {"btnWarpMeTo",   "WarpMeTo",        2, WarpMeTo},
    {"btnWarpTo",     "WarpTo",          2, WarpTo},
    {"btnSprite",     "Set Sprite",      2, SetSprite},
    {"btnBan",        "Ban",             3, Ban},
    {"btnBanlist",    "Ban List",        3, BanList},
    {"btnDelbanlist", "Delete Ban List", 3, DeleteBanList},
    {"btnedititem",   "Edit Item",       3, EditItem},
    {"btnEditNPC",    "Edit NPC",        3, EditNpc},
    {"btnEditShops",  "Edit Shop",       3, EditShop},
    {"btneditspell",  "Edit Spell",      3, EditSpell},
    {"btnSetAccess",  "Set Access",      4, SetAccess},
};
// clang-format on

} // namespace

// Entries 1..SpellListSize index Spells directly, and a slot value below 1 counts as empty.
CastOutcome CastSpell(ClientState& state, const Clock& clock, int entry, const PanelSend& send,
                      const PanelChat& chat) {
    PlayerRecord* me = state.localPlayer();
    if (!me || entry < 1 || entry > SpellListSize ||
        me->Spells[static_cast<std::size_t>(entry)] < 1) {
        chat(Latin1(panel_text::NoSpellHere), RefusalColour);
        return CastOutcome::NoSpell;
    }
    const std::int32_t now = clock.now();
    // Uses <=, so a cast exactly 1000 ms after the last one is still refused. With the last attack
    // at 5000, a cast at 6000 is refused and one at 6001 goes out.
    if (TicksSince(now, me->AttackStartTick) <= CastCooldownMs)
        return CastOutcome::CoolingDown;
    if (me->MoveMode != MoveStanding) {
        chat(Latin1(panel_text::CannotCastWhileWalking), RefusalColour);
        return CastOutcome::Walking;
    }
    // After the request goes out, the attack tick is restamped so the next cast is held back a
    // second, and the pending flag marks the cast as awaiting its result.
    send(req::Cast(entry));
    me->Attacking = 1;
    me->AttackStartTick = now;
    me->SpellCastPending = 1;
    return CastOutcome::Cast;
}

// Takes a long long, so a typed amount too large for 32 bits is clamped to what is held before it
// is narrowed. With 30 held, 500 gives 30, 0 gives 1 and -7 gives 1.
std::int32_t ClampDropAmount(long long amount, std::int32_t held) {
    if (held < amount)
        amount = held;
    return static_cast<std::int32_t>(std::max(amount, 1LL));
}

std::span<const AdminButton> AdminButtons() {
    return Buttons;
}

// After trimming, skips one leading sign and then one dot, and requires an ASCII digit next. "+5"
// passes this test, while "Access #" and "" are refused here.
std::optional<int> TypedAccessLevel(const QString& text) {
    const QString t = TrimBlanks(text);
    qsizetype i = t.startsWith(u'+') || t.startsWith(u'-') ? 1 : 0;
    if (i < t.size() && t[i] == u'.')
        ++i;
    if (i >= t.size() || !t[i].isDigit() || t[i].unicode() > 127)
        return std::nullopt;
    // Values outside the one-byte range come back empty and are refused. For example, "300" gives
    // nothing.
    if (const auto level = NarrowU8Field(ReadTypedNumber(t)))
        return int(*level);
    return std::nullopt;
}

void RunAdminButton(const AdminButton& b, int access, const AdminFields& f, const PanelSend& send,
                    const PanelChat& chat) {
    // The access level is checked before anything else, so an under-level player is refused even
    // with empty boxes.
    if (access < b.minAccess) {
        chat(Latin1(panel_text::NotAuthorized), RefusalColour);
        return;
    }
    const QString player = TrimBlanks(f.player);
    // Only these four actions use the player box, and only they are refused for a name that fails
    // CanTravel.
    const bool named =
        b.action == Kick || b.action == WarpMeTo || b.action == Ban || b.action == SetAccess;
    if (named && !CanTravel(player)) {
        chat(CannotTravelMessage(), RefusalColour);
        return;
    }
    switch (b.action) {
    case Kick:
        return send(req::KickPlayer(player));
    case Location:
        return send(req::RequestLocation());
    case MapEditor:
        return send(req::RequestEditMap());
    case MapReport:
        return send(req::RequestMapReport());
    case Respawn:
        return send(req::MapRespawn());
    case WarpMeTo:
        return send(req::WarpMeTo(player));
    case WarpTo:
        // A map box that does not read as a map number gives a usage line in the usage colour
        // rather than the refusal colour.
        if (const auto map = TypedMapNumber(f.map))
            return send(req::WarpTo(*map));
        return chat(Latin1(InvalidMapNumber), ChatUsageColour);
    case SetSprite:
        // As "/setsprite": a number too large for the field sends nothing.
        if (const auto sprite = NarrowI32(ReadTypedNumber(f.sprite)))
            return send(req::SetSprite(*sprite));
        // Unlike WarpTo and SetAccess, a bad sprite number gives no chat line.
        return;
    case Ban:
        return send(req::BanPlayer(player));
    case BanList:
        return send(req::BanList());
    case DeleteBanList:
        return send(req::BanDestroy());
    case EditItem:
        return send(req::RequestEditItem());
    case EditNpc:
        return send(req::RequestEditNpc());
    case EditShop:
        return send(req::RequestEditShop());
    case EditSpell:
        return send(req::RequestEditSpell());
    case SetAccess:
        if (const auto level = TypedAccessLevel(f.access))
            return send(req::SetAccess(player, *level));
        return chat(Latin1(panel_text::BadAccessLevel), RefusalColour);
    }
}

} // namespace halvora
