#pragma once
// Incoming messages as they stand on the wire, built from their elements.
#include <QByteArray>
#include <initializer_list>

namespace halvora {

// Every element followed by code 0: one message without its terminator.
inline QByteArray MessageBytes(std::initializer_list<QByteArray> elements) {
    QByteArray m;
    for (const QByteArray& e : elements)
        m += e + '\0';
    return m;
}

// The same, ended by code 237 as a whole message in the stream.
inline QByteArray Framed(std::initializer_list<QByteArray> elements) {
    return MessageBytes(elements) + '\xED';
}

} // namespace halvora
