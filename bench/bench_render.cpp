// One full frame: every tile with ground, mask, animation and fringe, 20 items, 5 NPCs and
// 70 players with names and bars, at night. The baseline copies the same number of pixel
// bytes with memcpy; the frame should stay within three times that. The frame presented at
// screen size k (composed, enlarged and painted) is measured beside memcpy of its k x k times
// as many pixels: the larger sizes must cost no more per pixel than 1x.
#include "data/client_state.h"
#include "game/play_screen.h"
#include "game/renderer.h"
#include "game/sheets.h"
#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace halvora {
namespace {

constexpr int CellBytes = TilePixels * TilePixels * 4;
// Cell copies of the frame: ground, mask or animation, fringe and night shade per tile,
// then the items, NPCs and players.
constexpr int FrameCells = MapTileCount * 4 + MapItemCapacity + MapNpcCapacity + PlayerCapacity;

// A sheet of noisy cells with about a quarter pure black, so keyed copies do real work.
QImage NoiseSheet(int columns, int rows, unsigned seed) {
    std::mt19937 rng(seed);
    QImage img(columns * TilePixels, rows * TilePixels, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const unsigned v = rng();
            img.setPixel(x, y,
                         (v & 3) == 0 ? qRgb(0, 0, 0) : qRgb(v >> 8 & 255, v >> 16 & 255, v >> 24));
        }
    return img;
}

struct Scene {
    ClientState state;
    Sheets sheets{MakeSheet(NoiseSheet(7, 40, 1)), MakeSheet(NoiseSheet(12, 30, 2)),
                  MakeSheet(NoiseSheet(1, 60, 3))};
    QImage back = MakeBackBuffer();
    ScreenFont font;

    Scene() {
        std::mt19937 rng(7);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        MapRecord& map = state.CurrentMap;
        map.Name.assign(QStringLiteral("Bench Valley"));
        map.Inside = 0;
        state.TimeOfDay = 1;
        for (TileRecord& t : map.Tiles) {
            t.Ground = static_cast<std::int16_t>(1 + pick(279));
            t.Mask = static_cast<std::int16_t>(1 + pick(279));
            t.Anim = static_cast<std::int16_t>(1 + pick(279));
            t.Fringe = static_cast<std::int16_t>(1 + pick(279));
        }
        for (int i = 1; i <= MapItemCapacity; ++i) {
            state.ItemTable[i].Pic = static_cast<std::int16_t>(pick(60));
            state.MapItems[i] = {static_cast<std::int16_t>(i), 1, 0,
                                 static_cast<std::uint8_t>(pick(16)),
                                 static_cast<std::uint8_t>(pick(12))};
        }
        for (int i = 1; i <= MapNpcCapacity; ++i) {
            state.NpcTable[i].Sprite = static_cast<std::int16_t>(pick(30));
            state.NpcTable[i].Name.assign(QStringLiteral("Goblin %1").arg(i));
            state.MapNpcs[i] = {static_cast<std::int16_t>(i),
                                static_cast<std::uint8_t>(pick(16)),
                                static_cast<std::uint8_t>(pick(12)),
                                1,
                                0,
                                0,
                                0,
                                0,
                                0};
            map.Npcs[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
        }
        state.LocalPlayer = 1;
        for (int i = 1; i <= PlayerCapacity; ++i) {
            state.SetPlayerName(i, QStringLiteral("Adventurer%1").arg(i));
            PlayerRecord& p = *state.player(i);
            p.Map = 1;
            p.X = static_cast<std::uint8_t>(pick(16));
            p.Y = static_cast<std::uint8_t>(pick(12));
            p.Dir = static_cast<std::uint8_t>(pick(4));
            p.Sprite = pick(30);
            p.Access = static_cast<std::uint8_t>(pick(5));
            p.HP = p.MaxHP = p.MP = p.MaxMP = p.SP = p.MaxSP = 50;
        }
        state.player(1)->PartyPartner = 2;
    }

    void compose(ShadowedTextCache& text, int phase) {
        Frame f{back, state, sheets, text, 100000, phase};
        ComposeScene(f);
        ComposeOverlay(f);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ComposeFrame(benchmark::State& st) {
    Scene& s = TheScene();
    ShadowedTextCache text(s.font);
    int phase = 0;
    for (auto _ : st) {
        s.compose(text, phase);
        phase ^= 1;
        benchmark::DoNotOptimize(s.back.constBits());
    }
    st.SetBytesProcessed(st.iterations() * FrameCells * CellBytes);
}
BENCHMARK(BM_ComposeFrame);

// The same frame with every name pictured afresh, as drawing text each pass would cost.
void BM_ComposeFrameUncachedNames(benchmark::State& st) {
    Scene& s = TheScene();
    for (auto _ : st) {
        ShadowedTextCache text(s.font);
        s.compose(text, 0);
        benchmark::DoNotOptimize(s.back.constBits());
    }
    st.SetBytesProcessed(st.iterations() * FrameCells * CellBytes);
}
BENCHMARK(BM_ComposeFrameUncachedNames);

// memcpy of `bytes` bytes, the baseline of a figure.
void MemcpyBytes(benchmark::State& st, std::size_t bytes) {
    std::vector<char> from(bytes, 1);
    std::vector<char> to(from.size());
    for (auto _ : st) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * static_cast<long long>(from.size()));
}

void BM_MemcpySameBytes(benchmark::State& st) {
    MemcpyBytes(st, static_cast<std::size_t>(FrameCells) * CellBytes);
}
BENCHMARK(BM_MemcpySameBytes);

// A frame composed, handed to the play screen at scale k and painted, as a pass presents it.
void BM_PresentFrame(benchmark::State& st) {
    const int k = static_cast<int>(st.range(0));
    Scene& s = TheScene();
    ShadowedTextCache text(s.font);
    PlayScreen screen;
    screen.setScale(k);
    QImage shown(screen.size(), QImage::Format_RGB32);
    int phase = 0;
    for (auto _ : st) {
        s.compose(text, phase);
        phase ^= 1;
        screen.setFrame(s.back);
        QPainter p(&shown);
        screen.render(&p);
        benchmark::DoNotOptimize(shown.constBits());
    }
    st.SetBytesProcessed(st.iterations() * shown.sizeInBytes());
}
BENCHMARK(BM_PresentFrame)->Arg(1)->Arg(2)->Arg(3);

// memcpy of the pixels of the frame presented at scale k.
void BM_MemcpyFramePixels(benchmark::State& st) {
    const auto k = static_cast<std::size_t>(st.range(0));
    MemcpyBytes(st, static_cast<std::size_t>(ScreenWidth) * ScreenHeight * 4 * k * k);
}
BENCHMARK(BM_MemcpyFramePixels)->Arg(1)->Arg(2)->Arg(3);

} // namespace
} // namespace halvora

// The play screen is a widget: a QApplication (offscreen unless told otherwise) first.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
