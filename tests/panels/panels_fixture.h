/*
 * Builds a test world in a fixed order: test sheets are saved into the temporary folder, player 1
 * becomes the local player "Me", and a GameSession and then a Panels object are made over one
 * shared ClientState, Dispatcher and ManualClock. Both get the same send function, which appends
 * each outgoing message to sent, so tests read requests in the order they went out. Enter must run
 * before anything that needs the sheets. Send feeds messages in through the dispatcher, and Item
 * and Hold fill the item table and player 1's bag.
 */
#pragma once
// A game session with its panels on a real (offscreen) game window, in a temporary program
// folder with test sheets; every request is recorded.
#include "data/client_state.h"
#include "data/clock.h"
#include "game/game_session.h"
#include "game/test_sheets.h"
#include "net/dispatcher.h"
#include "panels/panels.h"
#include "sound/music.h"
#include "support/message_bytes.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace halvora::testing {

// "trade" for shop 2 with its eight lines of four fields (missing ones 0).
inline QByteArray TradeMessage(const QByteArray& repair, const QList<QByteArray>& lineFields) {
    // Appends exactly 32 fields, each followed by a NUL byte; given the eight fields of a test,
    // lines one and two are filled and the other 24 fields become "0".
    QByteArray m = MessageBytes({"trade", "2", repair});
    for (int i = 0; i < 32; ++i)
        m += (i < lineFields.size() ? lineFields[i] : QByteArray("0")) + '\0';
    return m;
}

class PanelsTest : public ::testing::Test {
protected:
    PanelsTest() {
        EXPECT_TRUE(SaveTestSheets(dir.path()));
        state.LocalPlayer = 1;
        state.SetPlayerName(1, QStringLiteral("Me"));
        GameLinks links;
        links.send = [this](const QByteArray& m) { sent.push_back(m); };
        links.isConnected = [] { return true; };
        game = std::make_unique<GameSession>(state, dispatcher, clock, music, AppPaths(dir.path()),
                                             links);
        // Panels holds a reference to *game, so it is built after it and, in the destructor, reset
        // before it.
        panels = std::make_unique<Panels>(state, dispatcher, clock, *game, links.send);
    }
    ~PanelsTest() override {
        // A dialog may own another (the repair dialog of the trade window).
        std::vector<QPointer<QDialog>> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w))
                dialogs.emplace_back(d);
        // A QPointer turns null when its dialog was already deleted by its owner earlier in this
        // loop, and deleting null does nothing.
        for (const QPointer<QDialog>& d : dialogs)
            delete d.data();
        panels.reset();
        game.reset();
    }
    void Enter() {
        state.GameActive = true; // as "ingame" sets it
        game->EnterWorld();
        panels->enterWorld();
        // A failed ASSERT here only returns from Enter; the calling test goes on unless it checks
        // for a fatal failure.
        ASSERT_NE(game->sheets(), nullptr);
    }
    void Send(std::initializer_list<QByteArray> fields) {
        dispatcher.handleMessage(MessageBytes(fields));
    }
    void Item(int n, const char* name, int kind, int pic) {
        ItemRecord& i = state.ItemTable[n];
        i.Name.assign(std::string_view(name));
        i.Kind = static_cast<std::uint8_t>(kind);
        i.Pic = static_cast<std::int16_t>(pic);
    }
    void Hold(int slot, int item, int value = 0) {
        state.SetPlayerInvItemNum(1, slot, item);
        state.SetPlayerInvItemValue(1, slot, value);
    }
    GameWindow& window() { return game->window(); }
    template <typename T = QPushButton> T* find(QWidget* in, const char* name) {
        auto* w = in->findChild<T*>(QLatin1String(name));
        // A missing child is recorded as a test failure but nullptr is still returned, so callers
        // must check it, as click does.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(QWidget* in, const char* name) {
        if (auto* b = find(in, name))
            b->click();
    }
    // Requests other than the ones the window repeats on its own timers.
    std::vector<QByteArray> requests() const {
        std::vector<QByteArray> out;
        for (const QByteArray& m : sent)
            if (!m.startsWith("getstats") && !m.startsWith("playershpmp"))
                out.push_back(m);
        return out;
    }
    // Counts whole-message matches over every sent message, the timer repeats included.
    int count(const QByteArray& request) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), request));
    }

    QTemporaryDir dir;
    ClientState state;
    Dispatcher dispatcher;
    ManualClock clock{100000};
    SilentMusic music;
    std::vector<QByteArray> sent;
    std::unique_ptr<GameSession> game;
    std::unique_ptr<Panels> panels;
};

} // namespace halvora::testing
