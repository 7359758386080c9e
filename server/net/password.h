#pragma once
// Passwords are kept only as Argon2id hashes (libsodium's string format, salt included).
// Hashing is deliberately slow (tens of milliseconds), so the server does it on a thread of its
// own and limits how often anyone may ask for it.
#include <QByteArray>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace halvora::server {

// Initialises libsodium once; false if it cannot be used.
bool InitPasswordHashing();
// The encoded hash; empty on failure (out of memory).
QByteArray HashPassword(const QByteArray& password);
bool VerifyPassword(const QByteArray& encodedHash, const QByteArray& password);

// One thread that hashes and checks passwords; answers arrive on the thread of `context`
// through its event loop, never while the caller waits.
class PasswordWorker {
public:
    // `ok` for a check: the password matches; for a hash: `hash` is the new one (empty: failed).
    using Done = std::function<void(bool ok, const QByteArray& hash)>;

    PasswordWorker(QObject* context, std::size_t capacity);
    ~PasswordWorker();
    PasswordWorker(const PasswordWorker&) = delete;
    PasswordWorker& operator=(const PasswordWorker&) = delete;

    // False when the queue is full: the caller says the server is busy.
    bool verify(QByteArray encodedHash, QByteArray password, Done done);
    bool hash(QByteArray password, Done done);
    // Drops what waits and ends the thread; answers not yet delivered are lost.
    void stop();

private:
    struct Job {
        bool verify = false;
        QByteArray hash, password;
        Done done;
    };
    bool push(Job job);
    void run();

    QObject* context_; // outlives the worker: its owner stops it first
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace halvora::server
