/*
 * Routes each incoming message to its registered handler through an open-addressing hash table
 * keyed by the lower-cased name packed into 64-bit words. feed passes bytes to the FrameBuffer,
 * which calls handleMessage through onMessage_ for each whole message. handleMessage splits the
 * message into fields, runs the arrival and trace hooks, builds a Key with MakeKey, hashes it and
 * probes the table with find. registerHandler builds the same key and hash, so names match
 * regardless of case on either side, and it doubles the table before it would pass half full.
 */
#include "dispatcher.h"
#include "nesting.h"
#include <QtGlobal>
#include <bit>
#include <cstring>

namespace halvora {

// Lengths are compared first, so only the wordCount() words that MakeKey set are read and unset
// words beyond them are never looked at.
bool Dispatcher::Key::operator==(const Key& o) const {
    if (length != o.length)
        return false;
    for (int i = 0; i < wordCount(); ++i)
        if (words[i] != o.words[i])
            return false;
    return true;
}

// The word loads below place bytes by their address.
static_assert(std::endian::native == std::endian::little);

bool Dispatcher::MakeKey(QByteArrayView name, Key& key) {
    const qsizetype n = name.size();
    if (n == 0 || n > LongestName)
        return false;
    key.length = static_cast<int>(n);
    const int count = key.wordCount();
    const char* p = name.data();
    auto load = [p](qsizetype at, int bytes) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + at, static_cast<std::size_t>(bytes));
        return w;
    };
    // Names are short: two overlapping loads instead of a copy of variable length.
    if (n >= 8 && n <= 16) {
        // For 9..16 bytes the second load takes the last eight bytes, and the shift drops those
        // already in words[0]: with n = 10 it loads bytes 2..9 and shifts out six bytes, leaving
        // bytes 8 and 9 low and zeros above.
        key.words[0] = load(0, 8);
        if (n > 8)
            key.words[1] = load(n - 8, 8) >> (8 * (16 - n));
    } else if (n >= 4 && n < 8) {
        // For 4..7 bytes the last four are shifted to their own positions and ORed over the first
        // four, where the overlapping bytes are equal. With n = 6, bytes 2..5 move up two bytes,
        // and bytes 6 and 7 stay zero.
        key.words[0] = load(0, 4) | (load(n - 4, 4) << (8 * (n - 4)));
    } else {
        // Names of 1..3 bytes and of 17..64 bytes: the last word is zeroed first, so the copy
        // leaves zero padding after byte n.
        key.words[count - 1] = 0;
        std::memcpy(key.words, p, static_cast<std::size_t>(n));
    }
    // Lower-case eight bytes at a time: add 0x20 to each byte in 'A'..'Z'.
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t high = 0x8080808080808080ull;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t w = key.words[i];
        const std::uint64_t low7 = w & ~high;
        // Clearing each byte's top bit keeps every sum below 0x100, so no carry crosses into the
        // next byte. A byte's top bit is then set in atLeastA when it is at least 'A', and in
        // aboveZ when it is above 'Z'. The XOR keeps the letters, ~w drops bytes that had the top
        // bit, and 0x80 shifted right by two is 0x20. 'M' (0x4D) gives 0x8C and 0x72, so 0x20 is
        // added, giving 'm'.
        const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
        const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * ones;
        const std::uint64_t upper = (atLeastA ^ aboveZ) & ~w & high;
        key.words[i] = w | (upper >> 2);
    }
    return true;
}

namespace {

std::uint32_t HashKey(const std::uint64_t* words, int count, int length) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = static_cast<std::uint64_t>(length) * k;
    for (int i = 0; i < count; ++i) {
        h = (h ^ words[i]) * k;
        h ^= h >> 29;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace

// Starts with 64 empty slots. onMessage_ captures this, so the object must stay at its address
// while the buffer can call it.
Dispatcher::Dispatcher()
    : table_(64), mask_(63), onMessage_([this](QByteArrayView m) { handleMessage(m); }) {}

const Dispatcher::Entry* Dispatcher::find(const Key& key, std::uint32_t hash) const {
    // Linear probing from the hash's home slot; an empty slot ends the search. The table never
    // fills past half, so an empty slot is always reached.
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const Entry& e = table_[i];
        if (e.key.length == 0)
            return nullptr;
        if (e.hash == hash && e.key == key)
            return &e;
    }
}

void Dispatcher::insert(Entry e) {
    std::size_t i = e.hash & mask_;
    // Assumes the key is absent and a free slot exists; registerHandler checks both before it
    // calls here.
    while (table_[i].key.length != 0)
        i = (i + 1) & mask_;
    table_[i] = std::move(e);
}

void Dispatcher::registerHandler(std::string_view lowerCaseName, Handler h) {
    Entry e;
    if (!MakeKey(QByteArrayView(lowerCaseName.data(), static_cast<qsizetype>(lowerCaseName.size())),
                 e.key)) {
        Q_ASSERT(lowerCaseName.empty()); // longer names could never match
        return;
    }
    e.hash = HashKey(e.key.words, e.key.wordCount(), e.key.length);
    // A name already present only gets the new handler; used_ and the table size stay as they are.
    if (auto* found = const_cast<Entry*>(find(e.key, e.hash))) {
        found->handler = std::move(h);
        return;
    }
    // Grows before the insert would pass half full: with 64 slots and 32 used, 2 * 33 > 64, so the
    // table doubles to 128. After the swap, table_ holds the new empty vector and old holds the
    // entries, which are reinserted using the new mask.
    if (2 * (used_ + 1) > table_.size()) {
        std::vector<Entry> old(table_.size() * 2);
        old.swap(table_);
        mask_ = table_.size() - 1;
        for (auto& x : old)
            if (x.key.length != 0)
                insert(std::move(x));
    }
    e.handler = std::move(h);
    insert(std::move(e));
    ++used_;
}

void Dispatcher::setTraceHook(std::function<void(QByteArrayView)> hook) {
    trace_ = std::move(hook);
}

void Dispatcher::handleMessage(QByteArrayView message) {
    if (message.isEmpty())
        return;
    // One field list per nesting depth, grown on demand and reused, so a nested message does not
    // overwrite the fields of a message whose handler is still running.
    if (fieldPool_.size() <= static_cast<std::size_t>(depth_))
        fieldPool_.resize(static_cast<std::size_t>(depth_) + 1);
    auto& fields = fieldPool_[static_cast<std::size_t>(depth_)];
    SplitFields(message, fields);
    // SplitFields always yields at least one field, so front() is field 0, the name exactly as
    // received. Both hooks see it even when no handler matches.
    const QByteArrayView name = fields.front();
    if (arrival_)
        arrival_(name);
    if (trace_)
        trace_(name);
    Key key;
    // Names longer than LongestName get no key and are ignored once the hooks have run.
    if (!MakeKey(name, key))
        return;
    const Entry* entry = find(key, HashKey(key.words, key.wordCount(), key.length));
    if (!entry || !entry->handler)
        return;
    // A handler may feed further messages: they get their own field list.
    const NestingLevel depth(depth_);
    try {
        const MessageReader reader(std::span<const QByteArrayView>(fields.data(), fields.size()));
        entry->handler(reader);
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
