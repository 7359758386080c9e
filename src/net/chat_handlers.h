#pragma once
// The plain server messages of play: chat lines, the time of day, the weather, the party
// partner, door keys, the map report's warp and the four definition-name updates.
#include "data/client_state.h"
#include "dispatcher.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <string_view>

namespace halvora {

// What these messages show.
class ChatUi {
public:
    virtual ~ChatUi() = default;
    // One new line in the chat box in palette colour 0..15.
    virtual void appendChat(const QString& text, int colour) = 0;
    // A private message was shown (after its line): the player may want to know at once.
    virtual void privateMessageArrived() {}
    // Whether a line of one of IgnorableChatMessages is an ignored player's: such a line is
    // neither shown nor logged.
    virtual bool ignores(const QString& text) const {
        (void)text;
        return false;
    }
};

// A chat colour outside the palette is drawn in this one instead of refusing the line.
inline constexpr int ChatFallbackColour = 15;

// The names of the six chat messages; the server picks the colour, the name changes nothing.
inline constexpr std::array<std::string_view, 6> ChatMessageNames = {
    "saymsg", "broadcastmsg", "globalmsg", "playermsg", "mapmsg", "adminmsg"};
// The one of them that is a private message ("playermsg").
inline constexpr std::string_view PrivateChatMessage = ChatMessageNames[3];
// The ones a player says; the map's and the staff's own lines are always shown.
inline constexpr std::array<std::string_view, 4> IgnorableChatMessages = {"saymsg", "broadcastmsg",
                                                                          "globalmsg", "playermsg"};

inline constexpr std::string_view DayDawnedText = "The day has dawned.";
inline constexpr std::string_view NightFallenText = "The night has fallen.";
inline constexpr int DayDawnedColour = 14;
inline constexpr int NightFallenColour = 5;

// `send` takes framed requests (SendToServer); "reportmap" answers with one.
void RegisterChatHandlers(Dispatcher& dispatcher, ClientState& state, ChatUi& ui,
                          std::function<void(const QByteArray&)> send);

} // namespace halvora
