#pragma once
// The world-state messages: the local player's inventory, equipment, vitals and statistics;
// every player's identity, position and movement; the NPCs and items of the current map; the
// start of attacks. Handlers write the state; the screen shows it on its next pass.
#include "dispatcher.h"
#include <QString>
#include <cstdint>
#include <optional>

namespace halvora {

class ClientState;
class Clock;

enum class VitalKind { HP, MP, SP };

// A vital bar at full width, in form units.
inline constexpr double VitalBarUnits = 1815;

struct VitalDisplay {
    QString caption; // "45/60   75%"
    double barUnits; // value / maximum of the full bar
};
// The caption and bar of a vital; nothing when the maximum is 0 or less.
std::optional<VitalDisplay> FormatVital(std::int32_t value, std::int32_t maximum);

// What the world-state handlers need from the user interface.
class WorldUi {
public:
    virtual ~WorldUi() = default;
    virtual void UpdateInventoryList() = 0;
    virtual void showVital(VitalKind kind, const VitalDisplay& display) = 0;
    // One pass of the movement slide for player `index`, as the game loop runs it.
    virtual void AdvancePlayerStep(int index) = 0;
};

void RegisterWorldHandlers(Dispatcher& dispatcher, ClientState& state, const Clock& clock,
                           WorldUi& ui);

} // namespace halvora
