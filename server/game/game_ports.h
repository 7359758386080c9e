#pragma once
// What the game needs from the world outside it: the time, and a way to reach players and
// their connections. The server gives the real ones; rule tests give their own.
#include <QByteArray>
#include <QtGlobal>

namespace halvora::server {

class Clock {
public:
    virtual ~Clock() = default;
    // Steady milliseconds: every rule's timing.
    virtual qint64 nowMs() const = 0;
    // Seconds since the epoch: only for what is stored and must outlast the server.
    virtual qint64 epochSeconds() const = 0;
};

class Outbox {
public:
    virtual ~Outbox() = default;
    // A framed message for the player in the slot, after what was sent to it before.
    virtual void send(int slot, const QByteArray& framed) = 0;
    // The player's connection closes once what was sent to it has left (a kick).
    virtual void close(int slot) = 0;
    // Every connection of the account, in the game or in the menus, gets the message and
    // closes (a ban).
    virtual void closeAccount(qint64 accountId, const QByteArray& framed) = 0;
    // The account's staff level with the grants of the settings, given the stored one.
    virtual int grantedLevel(qint64 accountId, int stored) const = 0;
    // The highest level the account's connections in the menus hold; 0 when none.
    virtual int menuLevel(qint64 accountId) const = 0;
    // A new level for the account's connections, in the menus too.
    virtual void setAccountLevel(qint64 accountId, int level) = 0;
};

} // namespace halvora::server
