#pragma once
// One look for every screen: the stylesheet, the button and the message boxes.
#include <QMessageBox>
#include <QString>
#include <functional>

class QApplication;
class QLabel;
class QPushButton;
class QWidget;

namespace halvora {

QString HalvoraStyleSheet();
void ApplyHalvoraStyle(QApplication& app);

// A menu button: reachable with Tab, fires with Enter or Space. The caption may carry a
// mnemonic ("&Login").
QPushButton* MakeButton(const char* objectName, const QString& caption, QWidget* parent);
// A label styled by role: "heading", "help", "logo", "status".
QLabel* MakeLabel(const QString& text, const char* role, QWidget* parent);

// Shows a dialog modal for the whole program and returns at once; its result comes from
// `finished`.
void ShowAppModal(QWidget* dialog);

// Message boxes have a single blank as their title and never block: they are opened and
// the caller returns at once.
QMessageBox* ShowMessage(QWidget* parent, const QString& text,
                         QMessageBox::Icon icon = QMessageBox::Information);
QMessageBox* AskYesNo(QWidget* parent, const QString& text, std::function<void()> onYes);

} // namespace halvora
