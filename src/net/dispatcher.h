#pragma once
// From a message to its handler: one table keyed by the lower-cased name.
#include "framing.h"
#include "message.h"
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace halvora {

using Handler = std::function<void(const MessageReader&)>;

class Dispatcher {
public:
    Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // The name is matched case-insensitively; registering a name again replaces its handler.
    // Handlers must not register handlers.
    void registerHandler(std::string_view lowerCaseName, Handler h);
    // Called for every non-empty message, known or not, with field 0 exactly as received,
    // before its handler runs (the packet trace).
    void setTraceHook(std::function<void(QByteArrayView name)> hook);
    // Also called for every non-empty message with its name, before the trace (the connection's
    // watch on answers and silence).
    void setArrivalHook(std::function<void(QByteArrayView name)> hook) {
        arrival_ = std::move(hook);
    }
    // One message without its terminator: split, trace, look up, run. A message its handler
    // finds malformed (BadMessage) is dropped whole; unknown names are ignored.
    void handleMessage(QByteArrayView message);
    // Bytes as they arrive from the connection.
    void feed(QByteArrayView bytes);
    // A new connection: forget any unfinished message of the old one.
    void resetBuffer();
    qsizetype pending() const { return buffer_.pending(); }

private:
    // Names longer than this match no handler.
    static constexpr int LongestName = 64;
    // A lower-cased name, zero-padded to whole words so it is hashed and compared by word.
    struct Key {
        std::uint64_t words[LongestName / 8]; // the first wordCount() are set
        int length = 0;                       // 0: free slot
        int wordCount() const { return (length + 7) / 8; }
        bool operator==(const Key& o) const;
    };
    struct Entry {
        Key key{};
        std::uint32_t hash = 0;
        Handler handler;
    };
    static bool MakeKey(QByteArrayView name, Key& key);
    const Entry* find(const Key& key, std::uint32_t hash) const;
    void insert(Entry e);

    std::vector<Entry> table_; // open addressing, size a power of two, at most half full
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::function<void(QByteArrayView)> trace_;
    std::function<void(QByteArrayView)> arrival_;
    FrameBuffer buffer_;
    std::function<void(QByteArrayView)> onMessage_;
    std::vector<std::vector<QByteArrayView>> fieldPool_; // one per nesting depth, reused
    int depth_ = 0;
};

} // namespace halvora
