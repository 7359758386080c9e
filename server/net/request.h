#pragma once
// Strict reading of a client's request: numbers are plain decimal integers within the range
// the request allows, texts are bounded and printable. Anything else throws BadMessage and
// the request is dropped whole.
#include "net/message.h"
#include <QString>

namespace halvora::server {

class Request {
public:
    explicit Request(const MessageReader& r) : r_(r) {}
    int count() const { return r_.count(); }
    int number(int i, int lo, int hi) const;
    // Latin-1 text of at most maxLen characters, codes 32..126 and 160..255 only.
    QString text(int i, int maxLen) const;

private:
    const MessageReader& r_;
};

// A plain decimal integer ("-" and up to 10 digits); nullopt for anything else.
std::optional<long long> ParseStrictInteger(QByteArrayView field);

} // namespace halvora::server
