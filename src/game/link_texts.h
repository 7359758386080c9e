#pragma once
// The texts of the connection's readouts, warning and reconnecting, each in one place.
#include <string_view>

namespace halvora::link_text {

// The corner readout: "60 fps  42 ms", and "worst 120 ms" under it.
inline constexpr std::string_view FrameRate = "%1 fps";
inline constexpr std::string_view RoundTrip = "  %1 ms";
inline constexpr std::string_view WorstRoundTrip = "worst %1 ms";
inline constexpr std::string_view NoAnswer = "No answer from the server for %1 s";

// The notice of a lost connection and what follows it.
inline constexpr std::string_view ReconnectButton = "&Reconnect";
inline constexpr std::string_view Reconnected = "Reconnected.";
inline constexpr std::string_view ReconnectingIn = "Reconnecting in %1 s (attempt %2 of %3)";
inline constexpr std::string_view ReconnectingNow = "Reconnecting (attempt %1 of %2)...";
inline constexpr std::string_view LoggingInAgain = "Connected, logging in again...";
inline constexpr std::string_view GaveUp = "Could not reconnect after %1 attempts.";
inline constexpr std::string_view CharacterGone = "Your character is no longer there.";
inline constexpr std::string_view CancelButton = "Cancel";

} // namespace halvora::link_text
