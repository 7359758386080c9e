// The inventory grid's timer tick with a full inventory. Idle, nothing changed since the last
// tick: it compares 50 slots and copies nothing. Changing, every slot holds another item each
// tick: it copies all 50 cells. The baseline copies the bytes of 50 cells with memcpy, which is
// what redrawing every cell on every tick would cost at the least.
#include "data/client_state.h"
#include "panels/inventory_grid.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace halvora {
namespace {

constexpr int Cells = InventoryGrid::Cells;
constexpr int CellBytes = InventoryGrid::CellPixels * InventoryGrid::CellPixels * 4;

struct Inventory {
    ClientState state;
    QImage sheet{32, 32 * 64, QImage::Format_RGB32};
    InventoryGrid grid{state};
    Inventory() {
        sheet.fill(qRgb(90, 60, 30));
        state.LocalPlayer = 1;
        state.SetPlayerName(1, QStringLiteral("Bench"));
        for (int n = 1; n <= 2 * Cells; ++n) {
            state.ItemTable[n].Pic = static_cast<std::int16_t>(n % 64);
            state.ItemTable[n].Kind = n % 7 == 0 ? ItemCurrency : ItemWeapon;
        }
        fill(0);
        grid.setSheet(&sheet);
        grid.redraw();
    }
    void fill(int offset) {
        for (int s = 1; s <= Cells; ++s) {
            state.SetPlayerInvItemNum(1, s, s + offset);
            state.SetPlayerInvItemValue(1, s, 100 + s);
        }
    }
};

void BM_GridTickIdle(benchmark::State& st) {
    Inventory inv;
    for (auto _ : st) {
        inv.grid.redraw();
        benchmark::DoNotOptimize(inv.grid.surface().constBits());
    }
}
BENCHMARK(BM_GridTickIdle);

void BM_GridTickEverySlotChanged(benchmark::State& st) {
    Inventory inv;
    int offset = 0;
    for (auto _ : st) {
        offset = Cells - offset; // every slot holds another item than at the last tick
        inv.fill(offset);
        inv.grid.redraw();
        benchmark::DoNotOptimize(inv.grid.surface().constBits());
    }
}
BENCHMARK(BM_GridTickEverySlotChanged);

void BM_MemcpyFiftyCells(benchmark::State& st) {
    std::vector<unsigned char> from(std::size_t{Cells} * CellBytes, 7), to(from.size());
    for (auto _ : st) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MemcpyFiftyCells);

} // namespace
} // namespace halvora

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the grid is a widget
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
