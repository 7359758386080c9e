#include "dispatcher.h"
#include <QtGlobal>

namespace halvora {

namespace {

// Names longer than this match no handler.
constexpr std::size_t LongestName = 64;

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

void Dispatcher::registerHandler(std::string_view lowerCaseName, Handler h) {
    std::string name(lowerCaseName);
    for (char& c : name)
        c = Lower(c);
    Q_ASSERT(name.size() <= LongestName);
    auto it = handlers_.find(name);
    if (it != handlers_.end()) {
        it->second = std::move(h);
        return;
    }
    names_.push_back(std::move(name));
    handlers_.emplace(names_.back(), std::move(h));
}

void Dispatcher::setTraceHook(std::function<void(QByteArrayView)> hook) {
    trace_ = std::move(hook);
}

void Dispatcher::handleMessage(QByteArrayView message) {
    if (message.isEmpty())
        return;
    if (fieldPool_.size() <= static_cast<std::size_t>(depth_))
        fieldPool_.resize(static_cast<std::size_t>(depth_) + 1);
    auto& fields = fieldPool_[static_cast<std::size_t>(depth_)];
    SplitFields(message, fields);
    const QByteArrayView name = fields.front();
    if (trace_)
        trace_(name);
    if (static_cast<std::size_t>(name.size()) > LongestName)
        return;
    char lower[LongestName];
    for (qsizetype i = 0; i < name.size(); ++i)
        lower[i] = Lower(name[i]);
    const auto it = handlers_.find(std::string_view(lower, static_cast<std::size_t>(name.size())));
    if (it == handlers_.end() || !it->second)
        return;
    // A handler may feed further messages (they get their own field list); handlers must not
    // register handlers.
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(x) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    try {
        const MessageReader reader(std::span<const QByteArrayView>(fields.data(), fields.size()));
        it->second(reader);
    } catch (const BadMessage&) {
        // Dropped whole: the handler read every field before writing anything.
    }
}

void Dispatcher::feed(QByteArrayView bytes) {
    buffer_.feed(bytes, onMessage_);
}

void Dispatcher::resetBuffer() {
    buffer_.clear();
}

} // namespace halvora
