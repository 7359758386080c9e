/*
 * Sets up a shown game window with a map editor wired to a dispatcher, over a client state on map
 * 3 where every tile has Ground 1. Before the editor is built, a tile sheet is written to
 * gfx/tiles.bmp in a temporary directory. Everything the editor sends is appended to sent, and
 * open() delivers an "editmap" message through the dispatcher.
 */
#pragma once
// A game window with the map editor plugged in, over a fresh client state and a tall tile sheet.
#include "game/game_window.h"
#include "game/play_screen.h"
#include "mapeditor/map_editor.h"
#include "net/dispatcher.h"
#include "net/map_editor_handlers.h"
#include "support/message_bytes.h"
#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace halvora::testing {

// 7 x 40 cells, each its own colour.
inline QImage TallTileSheet() {
    // The 40 rows are more than the seven the palette shows. Colours come from n % 256, so only
    // the first 256 cells are sure to differ.
    QImage img(7 * 32, 40 * 32, QImage::Format_RGB32);
    for (int n = 0; n < 7 * 40; ++n)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                img.setPixel((n % 7) * 32 + x, (n / 7) * 32 + y, qRgb(n % 256, 100, 200));
    return img;
}

struct EditorFixture {
    QTemporaryDir dir;
    ClientState state;
    Dispatcher dispatcher;
    GameWindow window;
    std::vector<QByteArray> sent;
    std::unique_ptr<MapEditor> editor;

    // Handlers are registered only after the editor exists, since they are given a reference to
    // it.
    explicit EditorFixture(GameWindowOptions options = {}) : window(std::move(options)) {
        QDir(dir.path()).mkpath(QStringLiteral("gfx"));
        TallTileSheet().save(dir.filePath(QStringLiteral("gfx/tiles.bmp")));
        state.LocalPlayer = 1;
        state.SetPlayerMap(1, 3);
        state.CurrentMap.Name.assign(std::string_view("Meadow"));
        for (TileRecord& t : state.CurrentMap.Tiles)
            t.Ground = 1;
        editor = std::make_unique<MapEditor>(state, window, AppPaths(dir.path()),
                                             [this](const QByteArray& m) { sent.push_back(m); });
        RegisterMapEditorHandlers(dispatcher, *editor);
        window.show();
    }
    void open() { dispatcher.handleMessage(MessageBytes({"editmap"})); }
    template <typename T = QWidget> T* find(const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    // The top-level widget of that object name that is shown, if any.
    template <typename T = QWidget> static T* shown(const char* name) {
        // Dialogs are separate top-level windows, so they are searched for there rather than under
        // the game window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return qobject_cast<T*>(w);
        return nullptr;
    }
    PlayScreen& screen() { return window.screen(); }
};

} // namespace halvora::testing
