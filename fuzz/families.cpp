#include "families.h"
#include "data/app_paths.h"
#include "data/clock.h"
#include "net/chat_handlers.h"
#include "net/editor_handlers.h"
#include "net/login_handlers.h"
#include "net/map_editor_handlers.h"
#include "net/map_handlers.h"
#include "net/panel_handlers.h"
#include "net/world_handlers.h"
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace halvora {

namespace {

// Do-nothing user interfaces: the fuzzer checks the handlers, not what they show.
struct NullLoginUi final : LoginUi {
    void showAlert(const QString&) override {}
    void showCharacterList(const QStringList&) override {}
    void showEnteringGame(const QString&) override {}
    void showNewCharacter(const QStringList&) override {}
    void enterWorld() override {}
};

struct NullChatUi final : ChatUi {
    void appendChat(const QString&, int) override {}
};

struct NullMapUi final : MapUi {
    void SendToServer(const QByteArray&) override {}
    void closeMapEditor() override {}
    void startMusic(int) override {}
    void stopMusic() override {}
};

struct NullEditorUi final : EditorUi {
    void showIndex(const QString&, const QStringList&) override {}
    void openEditor(EditorKind, int) override {}
};

struct NullWorldUi final : WorldUi {
    void UpdateInventoryList() override {}
    void showVital(VitalKind, const VitalDisplay&) override {}
    void AdvancePlayerStep(int) override {}
};

struct NullPanelUi final : PanelUi {
    void showTrade(const TradeView&) override {}
    void showSpells(const QStringList&) override {}
    void showStats(const StatsView&) override {}
};

struct NullMapEditorUi final : MapEditorUi {
    void OpenMapEditor() override {}
};

// One instance of each for the whole run.
template <typename T> T& Null() {
    static T ui;
    return ui;
}

// The map cache is written to a folder of its own, removed at exit.
QTemporaryDir& ProgramFolder() {
    static QTemporaryDir folder;
    return folder;
}

} // namespace

const AppPaths& FuzzPaths() {
    static const AppPaths paths(ProgramFolder().path());
    return paths;
}

namespace {

const Clock& FuzzClock() {
    static const ManualClock clock(1000);
    return clock;
}

// How each family registers with its do-nothing interface.
void AddLogin(Dispatcher& d, ClientState& s) {
    RegisterLoginHandlers(d, s, Null<NullLoginUi>());
}
void AddWorld(Dispatcher& d, ClientState& s) {
    RegisterWorldHandlers(d, s, FuzzClock(), Null<NullWorldUi>());
}
void AddMap(Dispatcher& d, ClientState& s) {
    RegisterMapHandlers(d, s, FuzzPaths(), Null<NullMapUi>());
}
void AddChat(Dispatcher& d, ClientState& s) {
    RegisterChatHandlers(d, s, Null<NullChatUi>(), [](const QByteArray&) {});
}
void AddEditor(Dispatcher& d, ClientState& s) {
    RegisterEditorHandlers(d, s, FuzzPaths(), Null<NullEditorUi>());
}
void AddPanels(Dispatcher& d, ClientState& s) {
    RegisterPanelHandlers(d, s, Null<NullPanelUi>());
}
void AddMapEditor(Dispatcher& d, ClientState&) {
    RegisterMapEditorHandlers(d, Null<NullMapEditorUi>());
}

// The list, one family a line. fuzz/CMakeLists.txt makes a target fuzz_<name> for each entry
// {"<name>", Add<Name>}, so a family that lands needs its entry here, its Add function and its
// do-nothing interface above, and no other change.
// clang-format off
constexpr FuzzFamily Families[] = {
    {"login", AddLogin},
    {"world", AddWorld},
    {"map", AddMap},
    {"chat", AddChat},
    {"editor", AddEditor},
    {"panels", AddPanels},
    {"map_editor", AddMapEditor},
};
// clang-format on

} // namespace

std::span<const FuzzFamily> HandlerFamilies() {
    return Families;
}

const FuzzFamily& HandlerFamily(std::string_view name) {
    for (const FuzzFamily& f : Families)
        if (f.name == name)
            return f;
    std::fprintf(stderr, "no handler family \"%.*s\" in fuzz/families.cpp\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
}

void RegisterAllHandlersForFuzz(Dispatcher& dispatcher, ClientState& state) {
    for (const FuzzFamily& f : Families)
        f.add(dispatcher, state);
}

void ResetFuzzFiles() {
    QDir maps(FuzzPaths().mapsFolder());
    if (maps.exists())
        maps.removeRecursively();
}

} // namespace halvora
