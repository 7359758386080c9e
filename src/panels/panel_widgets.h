#pragma once
// Building blocks shared by the panels and dialogs: the one look, captions, buttons, and
// opening a dialog modal for the whole program without blocking.
#include "data/latin1.h"
#include <QString>
#include <string_view>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace halvora {

inline QString Caption(std::string_view s) {
    return Latin1(s);
}

// The panels' and dialogs' stylesheet, in the game window's colours.
QString PanelStyleSheet();

// A label with a name and an optional role ("title", "value", "caption").
QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text,
                   const char* role = nullptr);
// A panel button: never takes the keyboard, so the play screen keeps it.
QPushButton* PanelButton(QWidget* parent, const char* name, const QString& text);
// A dialog button: reachable with Tab; Enter presses the dialog's default button.
QPushButton* DialogButton(QWidget* parent, const char* name, const QString& text);

// A dialog of the game: its name, caption and look; closing deletes it.
void MakeGameDialog(QDialog* dialog, const char* name, const QString& caption);
// A side panel of the game window: its name and look; hidden at start.
void MakeGamePanel(QWidget* panel, const char* name);

// Shows the dialog modal for the whole program and returns at once.
void ShowGameDialog(QDialog* dialog);

} // namespace halvora
