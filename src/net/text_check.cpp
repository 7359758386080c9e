/*
 * Decides whether a text can go into a message field. The QString form refuses code 0, the
 * terminator and anything above 255, and the byte form refuses the separator and the terminator.
 */
#include "text_check.h"
#include "data/constants.h"

namespace halvora {

bool CanTravel(const QString& text) {
    for (const QChar c : text) {
        const auto u = c.unicode();
        if (u == 0 || u == static_cast<unsigned char>(MessageTerminator) || u > 255)
            return false;
    }
    return true;
}

bool CanTravel(QByteArrayView latin1) {
    for (const char c : latin1) {
        if (c == FieldSeparator || c == MessageTerminator)
            return false;
    }
    return true;
}

QString CannotTravelMessage() {
    return QStringLiteral("That text holds a character that cannot be sent to the server.");
}

} // namespace halvora
