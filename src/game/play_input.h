#pragma once
// The game window's keys, clicks and pass hooks turned into the input rules, the chat line and
// its commands. One object per game window; it is also the chat messages' user interface.
#include "chat_line.h"
#include "data/chat_history.h"
#include "game_loop.h"
#include "game_window.h"
#include "input.h"
#include "name_completion.h"
#include "net/chat_handlers.h"
#include <functional>

namespace halvora {

// What the panels, the admin panel and the map editor plug in once they exist; an empty hook
// does nothing.
struct PlayHooks {
    std::function<bool()> inventoryVisible; // picInventory2 shown
    std::function<void()> showInventory;    // "/inv"
    std::function<void()> showTraining;     // "/train"
    std::function<void()> toggleAdmin;      // F1 with access
    std::function<void()> useItem;          // F3 with the inventory shown
    std::function<void()> dropItem;         // F5 with the inventory shown
    std::function<void()> toggleAtlas;      // F9
    std::function<void()> showStatistics;   // "/stats"
};

class PlayInput final : public WindowInput, public PassInput, public ChatLineUi, public ChatUi {
public:
    // Plugs itself into the window and the loop.
    PlayInput(ClientState& state, const Clock& clock, SendFn send, GameWindow& window,
              GameLoop& loop);
    ~PlayInput() override;
    PlayInput(const PlayInput&) = delete;
    PlayInput& operator=(const PlayInput&) = delete;

    PlayHooks& hooks() { return hooks_; }
    // The lines sent from the chat line, recalled with the history keys.
    ChatHistory& history() { return history_; }
    void setHistory(ChatHistory history) { history_ = std::move(history); }
    // "/ignore" and its kin act on this list; none leaves them without effect.
    void setIgnoreList(IgnoreList* list) { chat_.ignores = list; }

    // WindowInput
    void keyDown(QKeyEvent& e) override;
    void keyUp(QKeyEvent& e) override;
    void screenMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel) override;
    void screenMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods,
                         QPoint pixel) override;
    // PassInput
    void beginStepAndAttack() override;
    // ChatLineUi and ChatUi
    void appendChat(const QString& text, int colour) override;
    // A line from the server's chat: remembers the player names in it for Tab.
    void noteChatLine(const QString& text);
    // Tab (Shift+Tab backwards) on the chat line.
    void completeName(bool backwards);
    int measuredFps() const override;
    void showInventory() override;
    void showTraining() override;
    void showStatistics() override;

private:
    // Enter, Backspace and printable characters of a key; a line Enter sends is kept.
    void typeText(const QString& text);

    ClientState& state_;
    SendFn send_;
    GameWindow& window_;
    GameLoop& loop_;
    PlayContext play_;
    ChatContext chat_;
    PlayHooks hooks_;
    NameCompletion completion_;
    ChatNames chatNames_;
    ChatHistory history_;
};

} // namespace halvora
