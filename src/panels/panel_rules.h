#pragma once
// The rules behind the panels' buttons, over the client state, a clock and a send function,
// so they are tested without a screen.
#include "data/client_state.h"
#include "data/clock.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <span>

namespace halvora {

using PanelSend = std::function<void(const QByteArray&)>;
using PanelChat = std::function<void(const QString& text, int colour)>;

inline constexpr int RefusalColour = 12;
inline constexpr std::int32_t CastCooldownMs = 1000;

// Cast from spell-list entry 1..20. The checks run in this order: an empty entry says so, a
// cast within a second of the last attack or cast is silently refused, and walking says so.
enum class CastOutcome { NoSpell, CoolingDown, Walking, Cast };
CastOutcome CastSpell(ClientState& state, const Clock& clock, int entry, const PanelSend& send,
                      const PanelChat& chat);

// The drop-amount dialog's clamp: first down to what is held, then up to 1, so with nothing
// held the amount is 1.
std::int32_t ClampDropAmount(long long amount, std::int32_t held);

// The admin panel's buttons.
enum class AdminAction {
    Kick,
    Location,
    MapEditor,
    MapReport,
    Respawn,
    WarpMeTo,
    WarpTo,
    SetSprite,
    Ban,
    BanList,
    DeleteBanList,
    EditItem,
    EditNpc,
    EditShop,
    EditSpell,
    SetAccess,
};

struct AdminButton {
    const char* name;    // objectName
    const char* caption; // its text
    int minAccess;
    AdminAction action;
};
std::span<const AdminButton> AdminButtons();

// What the four text boxes hold.
struct AdminFields {
    QString player;
    QString map;
    QString sprite;
    QString access;
};

// Runs one button for a player of access level `access`: the refusal in colour 12 below the
// button's level, otherwise its request.
void RunAdminButton(const AdminButton& button, int access, const AdminFields& fields,
                    const PanelSend& send, const PanelChat& chat);

// A level typed for Set Access, read by the chat commands' number rule: nothing when the text
// starts with no number (the box's own hint demotes nobody) or the number is outside 0..255.
std::optional<int> TypedAccessLevel(const QString& text);

} // namespace halvora
