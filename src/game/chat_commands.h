#pragma once
// What Enter does with the chat line: the chat prefixes, the commands of each access tier, and
// saying the line aloud when nothing else matched.
#include "chat_line.h"
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace halvora {

// How an entry is matched against the line.
enum class ChatCompare {
    AnyCase,   // the first `compared` characters, lower-cased, equal the command
    ExactCase, // the first `compared` characters equal the command as written
    FirstChar, // the line starts with the one-character prefix
};

class ChatRun;
// Acts on a matched line; returns false when the line is to stay on the chat line.
using ChatAction = bool (*)(ChatRun&);

struct ChatCommand {
    int minAccess;         // lowest access level that has the entry
    std::string_view text; // the command, or the prefix character
    int compared;          // characters of the line compared; more than the command's own
                           // length makes it match only a line that is exactly the command
    ChatCompare compare;
    ChatAction action;
    // The word of the line that names a player (1 the first, the prefix not counted), for the
    // Tab completion; 0 when the entry takes no name.
    int nameWord = 0;
};

// Every entry in the order Enter tests them.
std::span<const ChatCommand> ChatCommandTable();

// Whether `line` matches the entry (ignoring access).
bool ChatCommandMatches(const ChatCommand& c, const QString& line);

// Runs ChatLine: the first entry the local player's access allows and the line matches acts;
// when none does, the line is said. Returns false when the line is to stay (only "/ban" alone).
bool RunChatLine(ChatContext& ctx);

// The map a typed text names, read by the commands' number rule ("/warpto", the admin panel's
// Map box); nullopt when it names none.
std::optional<std::int32_t> TypedMapNumber(QStringView text);

// Colours (palette numbers) of the lines the chat line writes itself.
inline constexpr int ChatUsageColour = 4;
inline constexpr int ChatHelpColour = 5;
inline constexpr int ChatFpsColour = 13;

extern const std::array<std::string_view, 5> PlayerHelpLines;
extern const std::array<std::string_view, 4> AdminHelpLines;
inline constexpr std::string_view PrivateMessageUsage = "Usage: !playername msghere";
inline constexpr std::string_view PartyUsage = "Usage: /party playernamehere";
inline constexpr std::string_view InvalidMapNumber = "Invalid map number.";
inline constexpr std::string_view FpsCaption = "FPS: ";

// The ignore commands, answered by the client alone.
inline constexpr int IgnoreReplyColour = 14;
inline constexpr std::string_view IgnoreUsage = "Usage: /ignore playername";
inline constexpr std::string_view UnignoreUsage = "Usage: /unignore playername";
inline constexpr std::string_view IgnoreAdded = "You now ignore %1: their lines are not shown.";
inline constexpr std::string_view IgnoreAlready = "You already ignore %1.";
inline constexpr std::string_view IgnoreFull = "You ignore as many players as you can.";
inline constexpr std::string_view IgnoreNotAName = "\"%1\" is not a player name.";
inline constexpr std::string_view IgnoreSelf = "You cannot ignore yourself.";
inline constexpr std::string_view IgnoreRemoved = "You no longer ignore %1.";
inline constexpr std::string_view IgnoreAbsent = "You do not ignore %1.";
inline constexpr std::string_view IgnoreListLine = "You ignore: %1.";
inline constexpr std::string_view IgnoreListEmpty = "You ignore nobody.";

} // namespace halvora
