#pragma once
// The message box a widget test has caused to open.
#include <QApplication>
#include <QMessageBox>

namespace halvora {

// The message box that is open, if any.
inline QMessageBox* OpenBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace halvora
