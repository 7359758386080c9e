#pragma once
// The Keys page of the options window: every action of the play window with its keys. A click
// on a key (or Enter on it) waits for the next key pressed, which becomes that key unless it is
// refused; the line under the list says what happened. Changes apply at once.
#include "game/key_bindings.h"
#include <QWidget>
#include <optional>
#include <utility>

class QKeyEvent;
class QLabel;
class QTableWidget;

namespace halvora {

class GameSession;

class KeysPage final : public QWidget {
    Q_OBJECT
public:
    KeysPage(GameSession& game, QWidget* parent);

    // Shows the keys the game has now.
    void refresh();
    // Waits for the key of one slot (0 the key, 1 the second key) of an action.
    void capture(KeyAction action, int slot);
    bool capturing() const { return capture_.has_value(); }
    QString note() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(const QKeyEvent& e);
    // The action and slot of the table's current cell.
    std::pair<KeyAction, int> current() const;
    void apply(const KeyBindings& keys, const QString& line);
    void say(const QString& line);

    GameSession& game_;
    QTableWidget* table_ = nullptr;
    QLabel* note_ = nullptr;
    std::optional<std::pair<KeyAction, int>> capture_;
};

} // namespace halvora
