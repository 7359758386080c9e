#pragma once
// Framed requests as readable text. On the wire every element (the name and each field) is
// followed by a separator and the message by the terminator; here the separators between
// elements become "|" and the final separator and terminator, which must be there and nowhere
// else, are dropped: "playermove|0|1" stands for playermove, 0, 0, 0, 1, 0, 237.
#include <QByteArray>
#include <gtest/gtest.h>
#include <string>

inline std::string WireText(const QByteArray& m) {
    const QByteArray tail("\0\xED", 2);
    EXPECT_TRUE(m.endsWith(tail)) << "badly closed: " << m.toStdString();
    EXPECT_EQ(m.count('\xED'), 1) << m.toStdString();
    std::string out = m.chopped(m.endsWith(tail) ? 2 : 0).toStdString();
    for (char& c : out) {
        if (c == '\0')
            c = '|';
    }
    return out;
}
