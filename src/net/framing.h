#pragma once
// Cutting the incoming byte stream into messages, and messages into fields.
#include <QByteArrayView>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace halvora {

// The longest message accepted: a terminator may stand at most at position 32767.
inline constexpr qsizetype MaxMessageLength = 32766;

// Receive buffer. Work is linear in the bytes fed: each byte is searched once, and only the
// unfinished tail of a piece is copied. The buffer holds at most one unfinished message, so it
// never grows past MaxMessageLength whatever arrives.
class FrameBuffer {
public:
    // Appends bytes; calls onMessage for each complete non-empty message (without its
    // terminator), in order. The view is valid during the call only. A message longer than
    // MaxMessageLength is dropped and reading resumes after the next terminator.
    // onMessage may call clear() (the rest of this piece is then dropped) or feed() (the bytes
    // are queued and handled after the current message).
    void feed(QByteArrayView bytes, const std::function<void(QByteArrayView)>& onMessage);
    // Forgets the unfinished message: a new connection starts clean.
    void clear();
    // Bytes held of the unfinished message.
    qsizetype pending() const { return static_cast<qsizetype>(partial_.size()); }

private:
    void process(QByteArrayView bytes, const std::function<void(QByteArrayView)>& onMessage);
    bool deliver(QByteArrayView message, const std::function<void(QByteArrayView)>& onMessage);

    std::string partial_;          // the unfinished message, never longer than MaxMessageLength
    bool skipping_ = false;        // inside an overlong message: drop up to the next terminator
    int depth_ = 0;                // feed() running (a handler feeding again only queues)
    std::uint64_t generation_ = 0; // bumped by clear(), so a running feed stops
    std::string queued_;           // bytes fed from inside a handler
};

// Splits a message at every separator, keeping empty fields; field 0 is the name.
// "a\0b\0" gives "a", "b", "".
void SplitFields(QByteArrayView message, std::vector<QByteArrayView>& out);

} // namespace halvora
