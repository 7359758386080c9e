#pragma once
// The chat line typed on the play screen: editing, pasting, and Enter.
#include "input.h"
#include <QString>

namespace halvora {
class IgnoreList;
}

namespace halvora {

// What the chat line needs from the game window.
class ChatLineUi {
public:
    virtual ~ChatLineUi() = default;
    virtual void appendChat(const QString& text, int colour) = 0;
    virtual int measuredFps() const = 0;
    // The panels "/inv" and "/train" open; nothing until they exist.
    virtual void showInventory() {}
    virtual void showTraining() {}
    virtual void showStatistics() {} // "/stats" asks for the figures and opens their panel
};

struct ChatContext {
    ClientState& state;
    SendFn send;
    ChatLineUi& ui;
    IgnoreList* ignores = nullptr; // "/ignore" and its kin; nothing without one
};

inline constexpr int ChatEnterCode = 13;
inline constexpr int ChatBackspaceCode = 8;

// The line never takes more from a paste than this: one line of chat, not a document.
inline constexpr int ChatPasteLimit = 1000;

bool IsChatLineCharacter(int code); // 32..126

// One typed character: Backspace removes the last character, 32..126 is appended, Enter runs
// the line, anything else is ignored.
void ChatLineKey(ChatContext& ctx, int code);

// Appends the printable characters (32..126) of a pasted text, the rest dropped, until the
// line holds ChatPasteLimit characters.
void PasteIntoChatLine(ClientState& state, const QString& text);

} // namespace halvora
