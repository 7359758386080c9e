// Halvora: the player's program. Everything runs on this one thread, driven by events.
#include "application.h"
#include "frontend/style.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Halvora"));
    // Screens are hidden and shown, never closed; only ShutDownClient ends the program.
    app.setQuitOnLastWindowClosed(false);
    halvora::ApplyHalvoraStyle(app);
    halvora::Application application(app.arguments(), halvora::AppPaths());
    application.start();
    return app.exec();
}
