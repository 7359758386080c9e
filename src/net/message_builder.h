#pragma once
// Outgoing framing: the name, a separator, each field followed by a separator, the terminator.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string_view>

namespace halvora {

class MessageBuilder {
public:
    explicit MessageBuilder(std::string_view name);
    MessageBuilder& num(long long v);            // decimal, "-" when negative, nothing else
    MessageBuilder& text(QByteArrayView latin1); // sent as given
    MessageBuilder& text(const QString& s);      // Latin-1
    MessageBuilder& trimmed(const QString& s);   // blanks removed at both ends
    MessageBuilder& trimmed(std::string_view latin1);
    // The framed message. A text holding a character that cannot travel (code 0, code 237,
    // anything outside Latin-1) would split the message and shift every later field, so such a
    // message is never built: take() then returns an empty array, which SendToServer drops.
    // Callers check CanTravel first to tell the user.
    QByteArray take();
    bool ok() const { return ok_; }

private:
    void field(QByteArrayView latin1);
    QByteArray bytes_;
    bool ok_ = true;
};

} // namespace halvora
