// Opening the map properties dialog: five lists of 1001 NPCs and one of 256 shops, built and
// shown, beside the baseline of filling one drop-down list with the same 1001 strings.
#include "frontend/style.h"
#include "mapeditor/map_properties_dialog.h"
#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {

using namespace halvora;

ClientState& NamedState() {
    static ClientState state = [] {
        ClientState s;
        for (int n = 1; n <= NpcCapacity; ++n)
            s.NpcTable[n].Name.assign(QStringLiteral("Npc number %1").arg(n));
        for (int n = 1; n <= ShopCapacity; ++n)
            s.ShopTable[n].Name.assign(QStringLiteral("Shop number %1").arg(n));
        s.CurrentMap.Npcs[1] = 500;
        s.CurrentMap.Shop = 200;
        return s;
    }();
    return state;
}

void BM_OpenMapProperties(benchmark::State& st) {
    ClientState& s = NamedState();
    for (auto _ : st) {
        auto* d = new MapPropertiesDialog(s, {});
        d->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(d);
        delete d;
    }
}
BENCHMARK(BM_OpenMapProperties)->Unit(benchmark::kMillisecond);

void BM_FillOneListBaseline(benchmark::State& st) {
    ClientState& s = NamedState();
    for (auto _ : st) {
        QComboBox box; // styled by the same application sheet
        box.addItems(NpcChoices(s));
        box.setCurrentIndex(500);
        benchmark::DoNotOptimize(box.count());
    }
}
BENCHMARK(BM_FillOneListBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    halvora::ApplyHalvoraStyle(app); // as the program runs: every widget styled by the sheet
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
