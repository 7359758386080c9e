/*
 * Base of the menu windows: a top-level QWidget whose object name the stylesheet selects on, a
 * fixed size taken from its layout, and Esc or closing the window turned into cancelled().
 */
#include "screen.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

namespace halvora {

Screen::Screen(const char* objectName, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    // Without this, a plain QWidget subclass would not paint the stylesheet's background rules.
    setAttribute(Qt::WA_StyledBackground);
}

void Screen::fixSize(int minWidth) {
    QSize s = sizeHint();
    if (layout())
        s = s.expandedTo(layout()->minimumSize());
    setFixedSize(s.expandedTo(QSize(minWidth, 0)));
}

void Screen::keyPressEvent(QKeyEvent* e) {
    // Only Esc without modifiers; Shift+Esc and the like go to QWidget.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Screen::closeEvent(QCloseEvent* e) {
    // Screens are only ever hidden; the frame's close button is the screen's Cancel.
    e->ignore();
    emit cancelled();
}

} // namespace halvora
