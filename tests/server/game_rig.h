#pragma once
// The game without a server: a world from a data folder, a database, a clock the test sets and
// an outbox that keeps what each player was sent. Requests go through the server's own table.
#include "game.h"
#include "game_server.h"
#include "rules.h"
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace halvora::test {

using Fields = QList<QByteArray>; // field 0 is the name

class ManualClock : public server::Clock {
public:
    qint64 nowMs() const override { return ms; }
    qint64 epochSeconds() const override { return 1'800'000'000 + ms / 1000; }
    qint64 ms = 1'000'000;
};

class RecordingOutbox : public server::Outbox {
public:
    void send(int slot, const QByteArray& framed) override {
        QByteArray body = framed;
        if (body.endsWith('\xED'))
            body.chop(1);
        Fields f = body.split('\0');
        if (f.size() > 1 && f.back().isEmpty())
            f.removeLast();
        sent[slot].push_back(f);
    }
    void close(int slot) override { closed.insert(slot); }
    void closeAccount(qint64 accountId, const QByteArray&) override {
        closedAccounts.insert(accountId);
    }
    int grantedLevel(qint64, int stored) const override { return stored; }
    int menuLevel(qint64) const override { return 0; }
    void setAccountLevel(qint64, int) override {}

    std::map<int, std::deque<Fields>> sent;
    std::set<int> closed;
    std::set<qint64> closedAccounts;
};

class GameRig {
public:
    GameRig() { settings.spawnNpcs = false; }

    // Loads the world from world/ in the folder and opens the database there.
    bool open() {
        game = std::make_unique<server::Game>(settings, db, clock, out);
        QStringList problems;
        QString why;
        if (!server::LoadWorld(QDir(dir.path()).filePath("world"), server::BuiltinCatalogue(),
                               game->world(), problems) ||
            !db.open(QDir(dir.path()).filePath("halvora.db"), &why)) {
            ADD_FAILURE() << problems.join('\n').toStdString() << why.toStdString();
            return false;
        }
        game->begin();
        return true;
    }

    // A new account and character in the game, its first map answered as the client does; the
    // slot (0 on failure).
    int enter(const QString& name, int access = 0, int classIndex = 0) {
        const auto account = db.createAccount(name.toLower(), "not-a-hash", access);
        if (!account)
            return 0;
        server::Character c = server::NewCharacter(game->world(), name, 0, classIndex);
        c.accountId = *account;
        c.slot = 1;
        if (!db.createCharacter(c))
            return 0;
        const int slot = game->freeSlot();
        game->enterGame(slot, *db.loadCharacter(*account, 1), access);
        request(slot, "needmap", {"yes"});
        request(slot, "GmTime", {"0"}); // the client's echo of the time after every map
        return game->player(slot) && game->player(slot)->enteredWorld ? slot : 0;
    }

    // A request of the player as the server would run it.
    void request(int slot, const QByteArray& name, const QList<QByteArrayView>& fields = {}) {
        std::vector<QByteArrayView> all{name};
        all.insert(all.end(), fields.begin(), fields.end());
        EXPECT_TRUE(server::RunGameRequest(*game, slot, all)) << name.constData();
    }

    // Time passes: the world timer runs as often as it would meanwhile.
    void pass(qint64 ms) {
        for (qint64 done = 0; done < ms; done += server::rules::WorldTickMs) {
            clock.ms += server::rules::WorldTickMs;
            game->tick();
        }
    }

    // The first message of that name the player was sent; those before it are dropped. Empty
    // when none was sent.
    Fields next(int slot, const QByteArray& name) {
        auto& q = out.sent[slot];
        while (!q.empty()) {
            Fields f = q.front();
            q.pop_front();
            if (f.value(0) == name)
                return f;
        }
        return {};
    }

    // The text of the first chat line to the player containing `part`; empty when none.
    QByteArray notice(int slot, const QByteArray& part) {
        for (Fields f; !(f = next(slot, "playermsg")).isEmpty();)
            if (f.value(1).contains(part))
                return f.value(1);
        return {};
    }

    void drop(int slot) { out.sent[slot].clear(); }

    QTemporaryDir dir;
    server::ServerSettings settings;
    server::Database db;
    ManualClock clock;
    RecordingOutbox out;
    std::unique_ptr<server::Game> game;
};

} // namespace halvora::test
