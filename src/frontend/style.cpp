/*
 * Sets the program font and a single stylesheet, and makes the buttons, labels and message boxes
 * the sheet styles. The sheet selects widgets by the object names the screens set, such as
 * frmMainMenu or picPic, and labels by the "role" property MakeLabel sets. Message boxes are
 * application-modal but never block: ShowMessage returns at once, and AskYesNo runs its callback
 * later, only if Yes was clicked. Boxes delete themselves on close, so a returned pointer is only
 * good until then.
 */
#include "style.h"
#include "menu_texts.h"
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace halvora {

QString HalvoraStyleSheet() {
    // The background rule lists each screen's object name, so a new screen left out of it gets no
    // gradient.
    return QStringLiteral(R"(
QWidget#frmSendGetData, QWidget#frmMainMenu, QWidget#frmNewAccount, QWidget#frmDeleteAccount,
QWidget#frmLogin, QWidget#frmChars, QWidget#frmNewChar, QWidget#frmCredits, QWidget#frmIpConfig,
QWidget#frmDebug, QMessageBox {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #232a3d, stop:1 #10131c);
}
QWidget { color: #ece3cb; font-size: 10pt; }
QMessageBox { border: 2px solid #b28b3e; }
QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
QLabel[role="logo"] {
    color: #e8c15a; font-family: "DejaVu Serif"; font-size: 30pt; font-weight: bold;
    letter-spacing: 4px; padding: 6px 0 0 0;
}
QLabel[role="title"] { color: #c9b98f; font-style: italic; }
QLabel[role="heading"] { color: #e8c15a; font-size: 13pt; font-weight: bold; }
QLabel[role="subheading"] { color: #e8c15a; font-weight: bold; margin-top: 6px; }
QLabel[role="help"] { color: #c9bfa6; }
QLabel[role="status"] { font-size: 11pt; padding: 4px; }
QLabel[role="stat"] { color: #ffffff; font-weight: bold; min-width: 3em; }
QPushButton {
    color: #f7ecd0; font-weight: bold; padding: 6px 18px; min-width: 7em;
    border: 2px solid #b28b3e; border-radius: 6px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7a5531, stop:0.5 #5e3f22,
                                stop:1 #432c16);
}
QWidget#frmMainMenu QPushButton { min-width: 12em; }
QPushButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #946a3f, stop:0.5 #77522d,
                                stop:1 #55391e);
}
QPushButton:focus { border-color: #ffe07a; }
QPushButton:pressed {
    padding-top: 7px; padding-bottom: 5px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a2612, stop:1 #5e3f22);
}
QLineEdit, QListWidget, QComboBox, QPlainTextEdit {
    background: #0b0d14; color: #f4f0e4; border: 1px solid #6d5c3a; border-radius: 4px;
    padding: 4px; selection-background-color: #7a5531;
}
QLineEdit:focus, QListWidget:focus, QComboBox:focus { border: 1px solid #ffe07a; }
QLineEdit[echoMode="2"] { lineedit-password-character: 42; }
QListWidget::item { padding: 4px; }
QListWidget::item:selected { background: #7a5531; color: #ffffff; }
/* A plain list popup in our colours; the platform popup frames the list in its light window
   colour. */
QComboBox { combobox-popup: 0; }
QComboBox QFrame { background: #0b0d14; border: none; padding: 0; margin: 0; }
QComboBox QAbstractItemView {
    background: #0b0d14; color: #f4f0e4; border: 1px solid #b28b3e; outline: 0; padding: 0;
    margin: 0;
    selection-background-color: #7a5531; selection-color: #ffffff;
}
QComboBox QAbstractItemView::item { padding: 3px 6px; }
QRadioButton { spacing: 6px; }
QRadioButton:focus { color: #ffe07a; }
QRadioButton::indicator {
    width: 12px; height: 12px; border: 2px solid #b28b3e; border-radius: 8px; background: #0b0d14;
}
QRadioButton::indicator:checked {
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #ffe07a,
                                stop:0.55 #e8c15a, stop:0.65 #0b0d14);
}
QLabel#picPic { background: #000000; border: 2px solid #6d5c3a; }
QPlainTextEdit#txtDebug { font-family: "DejaVu Sans Mono"; font-size: 9pt; }
QDialog[role="editor"] {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #232a3d, stop:1 #10131c);
}
QGroupBox {
    color: #e8c15a; font-weight: bold; border: 1px solid #6d5c3a; border-radius: 6px;
    margin-top: 12px; padding: 12px 8px 6px 8px;
}
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QCheckBox { spacing: 6px; }
QCheckBox:focus { color: #ffe07a; }
QCheckBox::indicator {
    width: 12px; height: 12px; border: 2px solid #b28b3e; border-radius: 3px; background: #0b0d14;
}
QCheckBox::indicator:checked { background: #e8c15a; }
QScrollBar:horizontal {
    height: 16px; background: #0b0d14; border: 1px solid #6d5c3a; border-radius: 4px; margin: 0;
}
QScrollBar:horizontal:focus { border: 1px solid #ffe07a; }
QScrollBar::handle:horizontal {
    background: #7a5531; border: 1px solid #b28b3e; border-radius: 3px; min-width: 18px;
}
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; border: none; }
QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }
QDialog[role="editor"] QScrollBar:vertical {
    width: 14px; background: #0b0d14; border: 1px solid #6d5c3a; border-radius: 4px; margin: 0;
}
QDialog[role="editor"] QScrollBar::handle:vertical {
    background: #7a5531; border: 1px solid #b28b3e; border-radius: 3px; min-height: 18px;
}
QDialog[role="editor"] QScrollBar::add-line:vertical,
QDialog[role="editor"] QScrollBar::sub-line:vertical { height: 0; border: none; }
QDialog[role="editor"] QScrollBar::add-page:vertical,
QDialog[role="editor"] QScrollBar::sub-page:vertical { background: none; }
QLabel[role="preview"] { background: #000000; border: 2px solid #6d5c3a; }
)");
}

// The font sets the family for every widget; rules in the sheet with their own font-size or
// font-family override it.
void ApplyHalvoraStyle(QApplication& app) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    app.setFont(font);
    app.setStyleSheet(HalvoraStyleSheet());
}

QPushButton* MakeButton(const char* objectName, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(true); // Enter fires the focused button, as Space does
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* MakeLabel(const QString& text, const char* role, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Set before the label is first shown, so the sheet's role selectors apply without
    // repolishing.
    l->setProperty("role", QLatin1String(role));
    return l;
}

void ShowAppModal(QWidget* dialog) {
    // Not open(): that makes a box modal to its parent window only, and the windows behind
    // would go on taking clicks and keys.
    dialog->setWindowModality(Qt::ApplicationModal);
    // show() returns at once, so callers go on running while the dialog is open.
    dialog->show();
}

QMessageBox* ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    auto* box = new QMessageBox(icon, QString::fromLatin1(text::MessageBoxTitle), text,
                                QMessageBox::Ok, parent);
    // The box frees itself when it closes, so the returned pointer must not be used after that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    ShowAppModal(box);
    return box;
}

QMessageBox* AskYesNo(QWidget* parent, const QString& text, std::function<void()> onYes) {
    auto* box = new QMessageBox(QMessageBox::Question, QString::fromLatin1(text::MessageBoxTitle),
                                text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::No); // Enter alone never deletes anything
    // finished fires however the box closes, whether by No, Esc or the frame; onYes runs only when
    // Yes was the button clicked. With the box as context, the connection ends when the box is
    // deleted.
    QObject::connect(box, &QMessageBox::finished, box, [box, onYes = std::move(onYes)](int) {
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            onYes();
    });
    ShowAppModal(box);
    return box;
}

} // namespace halvora
