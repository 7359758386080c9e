// halvora-server: the sandbox game server.
#include "game_server.h"
#include "world_export.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop reads the pipe and stops cleanly.
void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const auto parsed = halvora::server::ParseServerOptions(args);
    if (!parsed.options) {
        std::fputs(qPrintable(parsed.message), parsed.error ? stderr : stdout);
        return parsed.error ? 2 : 0;
    }
    if (!parsed.options->exportWorld.isEmpty()) {
        QString error;
        if (!halvora::server::ExportWorld(parsed.options->dataDir, parsed.options->exportWorld,
                                          &error)) {
            std::fprintf(stderr, "halvora-server: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("exported the world of %s to %s\n", qPrintable(parsed.options->dataDir),
                    qPrintable(parsed.options->exportWorld));
        return 0;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        std::perror("socketpair");
        return 1;
    }
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    halvora::server::GameServer server(*parsed.options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "halvora-server: %s\n", qPrintable(error));
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        const int saved = server.shutDown();
        std::printf("stopped; saved %d player%s\n", saved, saved == 1 ? "" : "s");
        std::fflush(stdout);
        app.quit();
    });
    std::printf("listening on %s:%u\n", qPrintable(server.address().toString()),
                unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
