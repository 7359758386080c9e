// Draws every map of a world folder with the game's sheets:
//   halvora-worldmap <world folder> <gfx folder> <output folder>
// writes NN-name.png for every map and overview.png (docs/world in the repository).
#include "world_render.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <world folder> <gfx folder> <output folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // fonts for the labels, no display needed
    QGuiApplication app(argc, argv);
    QStringList errors;
    const bool ok = halvora::worldmap::RenderWorld(QString::fromLocal8Bit(argv[1]),
                                                   QString::fromLocal8Bit(argv[2]),
                                                   QString::fromLocal8Bit(argv[3]), errors);
    for (const QString& e : errors)
        std::fprintf(stderr, "%s\n", qPrintable(e));
    return ok ? 0 : 1;
}
