/*
 * Gives the game's panels and dialogs a shared look and behaviour. The style sheet selects widgets
 * by a dynamic "class" property, GamePanel or GameDialog, which MakeGamePanel and MakeGameDialog
 * set, and styles labels by the "role" property that PanelLabel sets. The button helpers differ in
 * focus handling, and ShowGameDialog opens a dialog modal to the whole application.
 */
#include "panel_widgets.h"
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace halvora {

// A dynamic "class" property matches Qt's .Name selector, so .GamePanel and .GameDialog reach any
// widget given that property, not only a C++ class of that name.
QString PanelStyleSheet() {
    return QStringLiteral(R"(
.GamePanel, .GameDialog { background: #1b1a17; border: 2px solid #6b5d43; border-radius: 4px; }
.GamePanel QLabel, .GameDialog QLabel { color: #e8dcc0; background: transparent; border: none; }
QLabel[role="title"] { color: #f0c860; font-size: 14px; font-weight: bold; font-style: normal; }
QLabel[role="value"] { color: #ffffff; font-weight: bold; }
QLabel[role="caption"] { color: #c9b98f; font-size: 11px; }
QLabel[role="picture"] { background: #000000; border: 1px solid #4a4336; }
QLabel#IName { color: #ffffff; min-height: 2.4em; }
.GamePanel QPushButton, .GameDialog QPushButton {
    background: #3b3428; color: #f0e6cc; border: 1px solid #6b5d43; border-radius: 3px;
    padding: 4px 8px; font-weight: bold; min-width: 0; }
.GamePanel QPushButton:hover, .GameDialog QPushButton:hover { background: #4d4433; }
.GamePanel QPushButton:pressed, .GameDialog QPushButton:pressed { background: #2a251c; }
.GameDialog QPushButton:focus, .GameDialog QPushButton:default { border-color: #f0c860; }
.GamePanel QListWidget, .GameDialog QListWidget, .GameDialog QComboBox,
.GamePanel QLineEdit {
    background: #0b0a08; color: #f0e6cc; border: 1px solid #6b5d43; border-radius: 3px;
    padding: 2px; selection-background-color: #7a5531; }
.GamePanel QListWidget::item:selected, .GameDialog QListWidget::item:selected {
    background: #7a5531; color: #ffffff; }
.GameDialog QListWidget:focus, .GameDialog QComboBox:focus,
.GamePanel QLineEdit:focus { border-color: #f0c860; }
)");
}

// A null role sets no property, so only the general label rules apply.
QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text, const char* role) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (role)
        l->setProperty("role", QLatin1String(role));
    return l;
}

QPushButton* PanelButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // A panel button never takes the keyboard focus, so clicking it leaves the keys where they
    // were.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPushButton* DialogButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Only the default button answers Enter, wherever the focus is.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void MakeGameDialog(QDialog* dialog, const char* name, const QString& caption) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(caption);
    dialog->setProperty("class", QStringLiteral("GameDialog"));
    dialog->setStyleSheet(PanelStyleSheet());
    // The dialog deletes itself once closed, so a caller's pointer to it is no longer usable after
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
}

void MakeGamePanel(QWidget* panel, const char* name) {
    panel->setObjectName(QLatin1String(name));
    panel->setProperty("class", QStringLiteral("GamePanel"));
    // Needed for a plain QWidget to paint the sheet's background and border.
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(PanelStyleSheet());
    // Panels start hidden and are shown by whoever owns them.
    panel->hide();
}

void ShowGameDialog(QDialog* dialog) {
    // Not open(): it makes the dialog modal to its parent window only, and the game window
    // would go on taking keys and clicks behind it.
    dialog->setWindowModality(Qt::ApplicationModal);
    // The keyboard goes back to the window the dialog was opened over.
    if (QWidget* owner = dialog->parentWidget())
        QObject::connect(dialog, &QDialog::finished, owner,
                         [owner] { owner->window()->activateWindow(); });
    // Showing, raising and activating brings the dialog to the front with the keyboard.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace halvora
