// One whole "mapdata" message (1556 fields) split, read and decoded into a MapRecord, beside a
// copy of the same bytes.
#include "net/framing.h"
#include "net/map_wire.h"
#include "net/message.h"
#include "net/requests.h"
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

using namespace halvora;

namespace {

// A busy map: every tile has layers, some attributes and arguments.
QByteArray MapMessage() {
    MapRecord m;
    m.Name.assign(std::string_view("Harbour District"));
    m.Revision = 42;
    m.Up = 3;
    m.Music = 7;
    // Every tile gets a ground from 1 to 300; every third tile also gets a mask, every fifth a
    // fringe, every eleventh an attribute and every seventeenth an argument, so zero and non-zero
    // fields mix.
    for (int i = 0; i < MapTileCount; ++i) {
        auto& t = m.Tiles[static_cast<std::size_t>(i)];
        t.Ground = static_cast<std::int16_t>(1 + i % 300);
        t.Mask = static_cast<std::int16_t>(i % 3 ? 0 : 450 + i % 40);
        t.Fringe = static_cast<std::int16_t>(i % 5 ? 0 : 1200 + i);
        t.Attribute = static_cast<std::uint8_t>(i % 11 == 0 ? 1 : 0);
        t.Arg1 = static_cast<std::int16_t>(i % 17 == 0 ? 12 : 0);
    }
    m.Npcs[1] = 14;
    QByteArray framed = req::MapData(3, m);
    framed.chop(1);                  // the terminator
    framed.replace(0, 7, "mapdata"); // as the server names it
    return framed;
}

void BM_DecodeMapData(benchmark::State& state) {
    const QByteArray message = MapMessage();
    std::vector<QByteArrayView> fields;
    // Reserved above the 1556 fields, so SplitFields need not grow the vector inside the timed
    // loop.
    fields.reserve(1600);
    // Reused on every pass, so the timing leaves out building a MapRecord.
    MapRecord out;
    for (auto _ : state) {
        // SplitFields refills the same vector on each pass, and the reader spans it as it stands.
        SplitFields(message, fields);
        const MessageReader r(std::span<const QByteArrayView>(fields.data(), fields.size()));
        DecodeMapFields(r, 2, out);
        benchmark::DoNotOptimize(out);
    }
    // Both benchmarks count the whole message per iteration, so their throughputs compare
    // directly.
    state.SetBytesProcessed(state.iterations() * message.size());
    state.counters["bytes"] = static_cast<double>(message.size());
}

void BM_CopyMapDataBytes(benchmark::State& state) {
    const QByteArray message = MapMessage();
    std::vector<char> copy(static_cast<std::size_t>(message.size()));
    for (auto _ : state) {
        std::memcpy(copy.data(), message.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the copied bytes count as observed, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * message.size());
}

} // namespace

BENCHMARK(BM_DecodeMapData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyMapDataBytes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
