#pragma once
// Random messages built from hostile field values, fed to a dispatcher: nothing may crash.
#include "net/dispatcher.h"
#include <QByteArray>
#include <cstdint>
#include <span>

namespace halvora {

// For each name, `rounds` messages with up to maxFields-1 fields picked from `values`; the
// same seed gives the same messages every run.
inline void FeedHostileMessages(Dispatcher& dispatcher, std::span<const char* const> names,
                                std::span<const QByteArray> values, std::uint32_t seed, int rounds,
                                std::uint32_t maxFields) {
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const char* name : names)
        for (int round = 0; round < rounds; ++round) {
            QByteArray m = QByteArray(name) + '\0';
            const int fields = static_cast<int>(next() % maxFields);
            for (int f = 0; f < fields; ++f)
                m += values[next() % values.size()] + '\0';
            dispatcher.handleMessage(m);
        }
}

} // namespace halvora
