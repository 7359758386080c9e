/*
 * Asks for the player's attention through an Attention object, but only for a window that is
 * visible and not the active one.
 */
#include "attention.h"
#include <QApplication>
#include <QWidget>

namespace halvora {

void SystemAttention::requestAttention(QWidget& window) {
    QApplication::alert(&window);
}

bool AttendIfInactive(Attention& attention, QWidget& window) {
    if (!window.isVisible() || window.isActiveWindow())
        return false;
    attention.requestAttention(window);
    return true;
}

} // namespace halvora
