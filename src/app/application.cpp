#include "application.h"
#include "frontend/debug_window.h"
#include "frontend/status_window.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

namespace halvora {

namespace {
// Stands in for the game window until src/game provides it; closing it ends the program.
class PlaceholderGameWindow : public QWidget {
public:
    explicit PlaceholderGameWindow(std::function<void()> onClose)
        : QWidget(nullptr, Qt::Window), onClose_(std::move(onClose)) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        onClose_();
    }

private:
    std::function<void()> onClose_;
};
} // namespace

Application::Application(const QStringList& arguments, AppPaths paths)
    : connection_(dispatcher_), frontend_(state_, connection_, std::move(paths)) {
    frontend_.setShutDownHandler([this] { shutDownClient(); });
    RegisterLoginHandlers(dispatcher_, state_, *this);

    if (IsDebugCommandLine(arguments)) {
        debug_ = std::make_unique<DebugWindow>();
        dispatcher_.setTraceHook([this](QByteArrayView name) { debug_->trace(name); });
    }
    createGameWindow();
}

Application::~Application() {
    // The trace window goes before the dispatcher that points at it.
    dispatcher_.setTraceHook({});
}

void Application::start() {
    frontend_.StartClient();
}

void Application::shutDownClient() {
    connection_.close();
    QCoreApplication::exit(0);
}

// The hand-over to the game ---------------------------------------------------------------
// The game window is made here, hidden, once; "ingame" shows it through enterWorld().
// Until the game window of src/game exists this is an empty placeholder.

void Application::createGameWindow() {
    gameWindow_ = std::make_unique<PlaceholderGameWindow>([this] { shutDownClient(); });
    gameWindow_->setObjectName(QStringLiteral("frmOstrel"));
    gameWindow_->setWindowTitle(QStringLiteral("Halvora"));
    gameWindow_->setAttribute(Qt::WA_StyledBackground);
    gameWindow_->setStyleSheet(QStringLiteral("QWidget#frmOstrel { background: #000000; }"));
    gameWindow_->setFixedSize(800, 600);
}

void Application::enterWorld() {
    Present(gameWindow_.get());
    frontend_.status()->hide();
}

} // namespace halvora
