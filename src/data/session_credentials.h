#pragma once
// The account, the password typed at login and the character chosen in this run, so that a
// lost connection can be logged in again. Only ever held in memory: never written, logged or
// shown. wipe() overwrites the password before letting it go; it runs at logout and when the
// program ends.
#include <QString>

namespace halvora {

class SessionCredentials {
public:
    SessionCredentials() = default;
    SessionCredentials(const SessionCredentials&) = delete;
    SessionCredentials& operator=(const SessionCredentials&) = delete;
    ~SessionCredentials() { wipe(); }

    // A login went out with these (the account name as typed); the slot is forgotten.
    void setAccount(const QString& account, const QString& password);
    // The character slot (1..3) that went into the game.
    void setSlot(int slot) { slot_ = slot; }

    const QString& account() const { return account_; }
    const QString& password() const { return password_; }
    int slot() const { return slot_; }
    // Enough to log in and pick the character again.
    bool complete() const { return !account_.isEmpty() && !password_.isEmpty() && slot_ > 0; }

    void wipe();

private:
    QString account_;
    QString password_; // a copy of its own, so wiping it reaches the only copy we hold
    int slot_ = 0;
};

} // namespace halvora
