#include "framing.h"
#include "data/constants.h"
#include "nesting.h"
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace halvora {

namespace {

const char* FindByte(const char* from, const char* end, char c) {
    return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
}

} // namespace

void FrameBuffer::feed(QByteArrayView bytes, const std::function<void(QByteArrayView)>& onMessage) {
    if (depth_ > 0) {
        // A handler fed more: handle it after the current message, in order.
        queued_.append(bytes.data(), static_cast<std::size_t>(bytes.size()));
        return;
    }
    const NestingLevel running(depth_);
    const auto gen = generation_;
    process(bytes, onMessage);
    while (!queued_.empty() && gen == generation_) {
        std::string more;
        more.swap(queued_);
        process(QByteArrayView(more.data(), static_cast<qsizetype>(more.size())), onMessage);
    }
}

void FrameBuffer::clear() {
    partial_.clear();
    queued_.clear();
    skipping_ = false;
    ++generation_;
}

// Hands over one message; false when the handler cleared the buffer meanwhile.
bool FrameBuffer::deliver(QByteArrayView message,
                          const std::function<void(QByteArrayView)>& onMessage) {
    if (message.isEmpty())
        return true;
    const auto gen = generation_;
    onMessage(message);
    return gen == generation_;
}

void FrameBuffer::process(QByteArrayView bytes,
                          const std::function<void(QByteArrayView)>& onMessage) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (p == end)
        return;

    if (skipping_) {
        const char* t = FindByte(p, end, MessageTerminator);
        if (!t)
            return;
        skipping_ = false;
        p = t + 1;
    }

    if (!partial_.empty()) {
        // Complete the unfinished message with the head of this piece.
        const char* t = FindByte(p, end, MessageTerminator);
        const auto head = static_cast<std::size_t>((t ? t : end) - p);
        if (partial_.size() + head > static_cast<std::size_t>(MaxMessageLength)) {
            partial_.clear();
            if (!t) {
                skipping_ = true;
                return;
            }
        } else {
            partial_.append(p, head);
            if (!t)
                return;
            // The handler may feed or clear; the message stays intact meanwhile because
            // nested feeds are queued and clear() only runs after we are done with it.
            std::string message;
            message.swap(partial_);
            const bool keepGoing = deliver(
                QByteArrayView(message.data(), static_cast<qsizetype>(message.size())), onMessage);
            if (partial_.empty()) {
                // Give the capacity back for the next unfinished message.
                message.clear();
                partial_.swap(message);
            }
            if (!keepGoing)
                return;
        }
        p = t + 1;
    }

    // Whole messages straight from the piece, without copying.
    while (p < end) {
        const char* t = FindByte(p, end, MessageTerminator);
        if (!t) {
            const auto rest = static_cast<std::size_t>(end - p);
            if (rest > static_cast<std::size_t>(MaxMessageLength))
                skipping_ = true;
            else
                partial_.assign(p, rest);
            return;
        }
        if (t - p <= MaxMessageLength) {
            if (!deliver(QByteArrayView(p, t - p), onMessage))
                return;
        }
        p = t + 1;
    }
}

void SplitFields(QByteArrayView message, std::vector<QByteArrayView>& out) {
    out.clear();
    const char* const base = message.data();
    const qsizetype n = message.size();
    const char* start = base;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a whole map is some 1,500 short fields.
    const __m128i separator = _mm_set1_epi8(FieldSeparator);
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, separator)));
        while (mask) {
            const char* s = base + i + __builtin_ctz(mask);
            out.emplace_back(start, s - start);
            start = s + 1;
            mask &= mask - 1;
        }
    }
    if (i < n && n >= 16) {
        // The tail: the last sixteen bytes, minus those already seen.
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + n - 16));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, separator)));
        mask >>= 16 - (n - i);
        while (mask) {
            const char* s = base + i + __builtin_ctz(mask);
            out.emplace_back(start, s - start);
            start = s + 1;
            mask &= mask - 1;
        }
        i = n;
    }
#endif
    for (; i < n; ++i) {
        if (base[i] == FieldSeparator) {
            out.emplace_back(start, base + i - start);
            start = base + i + 1;
        }
    }
    out.emplace_back(start, base + n - start);
}

} // namespace halvora
