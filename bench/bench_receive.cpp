// 1 MiB of typical server traffic (moves, vitals, chat lines) through framing, splitting and
// dispatch to handlers that do nothing, arriving in pieces of 4 KiB, 64 KiB and 1 MiB; beside the
// literal receive loop (search from the buffer start, copy the rest after every message).
#include "net/dispatcher.h"
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <string>

using namespace halvora;

namespace {

constexpr qsizetype Total = 1 << 20;

QByteArray Traffic() {
    QByteArray out;
    auto msg = [&](std::initializer_list<std::string> fields) {
        for (const auto& f : fields) {
            out.append(f.data(), static_cast<qsizetype>(f.size()));
            out.append('\0');
        }
        out.append('\xED');
    };
    for (int i = 0; out.size() < Total; ++i) {
        const std::string n = std::to_string(i % 70 + 1);
        msg({"playermove", n, std::to_string(i % 16), std::to_string(i % 12), "1", "1"});
        if (i % 2 == 0)
            msg({"playerhp", std::to_string(100 + i % 50)});
        if (i % 3 == 0)
            msg({"PLAYERMP", std::to_string(30 + i % 20)});
        if (i % 4 == 0)
            msg({"saymsg", "Bob: meet me at the fountain in five minutes", "15"});
        if (i % 9 == 0)
            msg({"npcmove", std::to_string(i % 5 + 1), "4", "7", "2", "1"});
    }
    out.truncate(Total);
    return out;
}

const QByteArray& Input() {
    static const QByteArray bytes = Traffic();
    return bytes;
}

struct Sink {
    Dispatcher d;
    long long handled = 0;
    Sink() {
        for (const char* name : {"playermove", "playerhp", "playermp", "saymsg", "npcmove"})
            d.registerHandler(name, [this](const MessageReader&) { ++handled; });
    }
};

void BM_Receive(benchmark::State& state) {
    const QByteArray& in = Input();
    const auto piece = static_cast<qsizetype>(state.range(0));
    Sink sink;
    for (auto _ : state) {
        for (qsizetype at = 0; at < in.size(); at += piece)
            sink.d.feed(QByteArrayView(in).sliced(at, std::min(piece, in.size() - at)));
        benchmark::DoNotOptimize(sink.handled);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

// The literal loop: append, find the first terminator from the buffer start, cut the message,
// keep a copy of the rest, repeat.
void BM_ReceiveLiteral(benchmark::State& state) {
    const QByteArray& in = Input();
    const auto piece = static_cast<qsizetype>(state.range(0));
    Sink sink;
    for (auto _ : state) {
        QByteArray buffer;
        for (qsizetype at = 0; at < in.size(); at += piece) {
            buffer.append(QByteArrayView(in).sliced(at, std::min(piece, in.size() - at)));
            for (qsizetype p = buffer.indexOf('\xED'); p >= 0; p = buffer.indexOf('\xED')) {
                const QByteArray message = buffer.left(p);
                buffer = buffer.mid(p + 1);
                if (!message.isEmpty())
                    sink.d.handleMessage(message);
            }
        }
        benchmark::DoNotOptimize(sink.handled);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

} // namespace

BENCHMARK(BM_Receive)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveLiteral)
    ->Arg(4 << 10)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
