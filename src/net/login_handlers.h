#pragma once
// The server messages of the menu phase: "alertmsg", "allchars", "loginok", "newcharclasses",
// "classesdata" and "ingame". The handlers write the client state and tell the screens what to
// show through LoginUi; every text they show is built here.
#include <QString>
#include <QStringList>

namespace halvora {

class ClientState;
class Dispatcher;

// The line of an empty character slot in the character list.
inline constexpr const char* FreeCharacterSlot = "Free Character Slot";

struct LoginUi {
    virtual ~LoginUi() = default;
    // The main menu over whatever is open, then a message box with the text.
    virtual void showAlert(const QString& text) = 0;
    // The character list replaces the status window; the lines in slot order, first selected.
    virtual void showCharacterList(const QStringList& lines) = 0;
    // The status window replaces the character list, with this text.
    virtual void showEnteringGame(const QString& statusText) = 0;
    // Character creation replaces the status window, listing these classes (the class table
    // is already filled).
    virtual void showNewCharacter(const QStringList& classNames) = 0;
    // The game starts.
    virtual void enterWorld() = 0;
};

void RegisterLoginHandlers(Dispatcher& dispatcher, ClientState& state, LoginUi& ui);

} // namespace halvora
