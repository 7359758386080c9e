#pragma once
// From a message to its handler: one table keyed by the lower-cased name.
#include "framing.h"
#include "message.h"
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halvora {

using Handler = std::function<void(const MessageReader&)>;

class Dispatcher {
public:
    Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // The name is matched case-insensitively; registering a name again replaces its handler.
    void registerHandler(std::string_view lowerCaseName, Handler h);
    // Called for every non-empty message, known or not, with field 0 exactly as received,
    // before its handler runs (the packet trace).
    void setTraceHook(std::function<void(QByteArrayView name)> hook);
    // One message without its terminator: split, trace, look up, run. A message its handler
    // finds malformed (BadMessage) is dropped whole; unknown names are ignored.
    void handleMessage(QByteArrayView message);
    // Bytes as they arrive from the connection.
    void feed(QByteArrayView bytes);
    // A new connection: forget any unfinished message of the old one.
    void resetBuffer();
    qsizetype pending() const { return buffer_.pending(); }

private:
    std::deque<std::string> names_; // stable storage for the keys below
    std::unordered_map<std::string_view, Handler> handlers_;
    std::function<void(QByteArrayView)> trace_;
    FrameBuffer buffer_;
    std::function<void(QByteArrayView)> onMessage_ = [this](QByteArrayView m) { handleMessage(m); };
    std::vector<std::vector<QByteArrayView>> fieldPool_; // one per nesting depth, reused
    int depth_ = 0;
};

} // namespace halvora
