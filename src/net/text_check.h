#pragma once
// Which texts can travel: the wire has no escaping, so code 0 would split a field and code 237
// ("í" in Latin-1) would end the message; characters outside Latin-1 have no byte at all.
#include <QByteArrayView>
#include <QString>

namespace halvora {

bool CanTravel(const QString& text);
bool CanTravel(QByteArrayView latin1);

// What the user is told when a typed text is refused for that reason.
QString CannotTravelMessage();

} // namespace halvora
