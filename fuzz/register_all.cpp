#include "register_all.h"
#include "data/app_paths.h"
#include "data/clock.h"
#include "net/chat_handlers.h"
#include "net/login_handlers.h"
#include "net/map_handlers.h"
#include "net/world_handlers.h"
#include <QTemporaryDir>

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

struct NullWorldUi final : WorldUi {
    void UpdateInventoryList() override {}
    void showVital(VitalKind, const VitalDisplay&) override {}
    void AdvancePlayerStep(int) override {}
};

} // namespace

// Each handler family registers itself here with a do-nothing UI.
void RegisterAllHandlersForFuzz(Dispatcher& dispatcher, ClientState& state) {
    static NullLoginUi loginUi;
    static NullChatUi chatUi;
    static NullMapUi mapUi;
    static NullWorldUi worldUi;
    static ManualClock clock(1000);
    // The map cache is written to a folder of its own, removed at exit.
    static QTemporaryDir programFolder;
    static const AppPaths paths(programFolder.path());

    RegisterLoginHandlers(dispatcher, state, loginUi);
    RegisterChatHandlers(dispatcher, state, chatUi, [](const QByteArray&) {});
    RegisterMapHandlers(dispatcher, state, paths, mapUi);
    RegisterWorldHandlers(dispatcher, state, clock, worldUi);
}

} // namespace halvora
