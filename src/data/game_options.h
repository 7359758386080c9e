#pragma once
// The player's comforts, kept in our own section of config.ini: the chat log, remembering the
// account name, the frame rate on the play screen, full screen and smooth motion. The screen size
// and the music volume keep the sections they already had.
#include <QString>
#include <functional>

namespace halvora {

inline constexpr const char* OptionsSection = "OPTIONS";
inline constexpr const char* ChatLogKey = "CHAT_LOG";
inline constexpr const char* RememberAccountKey = "REMEMBER_ACCOUNT";
inline constexpr const char* ShowFpsKey = "SHOW_FPS";
inline constexpr const char* AutoReconnectKey = "AUTO_RECONNECT";
inline constexpr const char* ChatTimesKey = "CHAT_TIMES";
inline constexpr const char* HighlightKey = "HIGHLIGHT";
inline constexpr const char* FullScreenKey = "FULL_SCREEN";
inline constexpr const char* SmoothMotionKey = "SMOOTH_MOTION";

struct GameOptions {
    bool chatLog = false;
    bool rememberAccount = true; // what the program did before there was a choice
    bool showFps = false;
    bool autoReconnect = false; // a lost connection waits for the player's click
    bool chatTimes = false;     // "[HH:MM]" before each line of the chat box
    QString highlightWords;     // beside the player's own name, separated by commas or blanks
    bool fullScreen = false;
    bool smoothMotion = true; // figures glide between passes, drawn at the display's rate
};

using OptionReader = std::function<QString(const QString& section, const QString& key)>;
using OptionWriter =
    std::function<void(const QString& section, const QString& key, const QString& value)>;

// An on/off value as written by hand or by us: a leading number (non-zero is on), or
// on/off, yes/no, true/false in any case; anything else is `fallback`.
bool ParseSwitch(const QString& text, bool fallback);

// Missing or unreadable values keep their defaults.
GameOptions ReadGameOptions(const OptionReader& read);
// Writes one switch of [OPTIONS] as "1" or "0".
void WriteGameOption(const OptionWriter& write, const char* key, bool on);

} // namespace halvora
