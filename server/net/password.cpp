// Password hashes (libsodium) and the worker thread that makes and checks them.
#include "password.h"
#include <QMetaObject>
#include <sodium.h>

namespace halvora::server {

// sodium_init returns 0 on first success and 1 when libsodium was already initialised; only a
// negative result means it cannot be used, so a second call still reports true.
bool InitPasswordHashing() {
    return sodium_init() >= 0;
}

QByteArray HashPassword(const QByteArray& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(
            out, password.constData(), static_cast<unsigned long long>(password.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // crypto_pwhash_str writes a zero-terminated string, so the QByteArray takes the encoded hash
    // up to that terminator.
    return QByteArray(out);
}

bool VerifyPassword(const QByteArray& encodedHash, const QByteArray& password) {
    // Refusing sizes of crypto_pwhash_STRBYTES or more leaves at least one zero byte at the end of
    // the zeroed buffer, so the verify call always gets a terminated string; an empty hash matches
    // no password.
    if (encodedHash.isEmpty() || encodedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    std::copy(encodedHash.begin(), encodedHash.end(), stored);
    return crypto_pwhash_str_verify(stored, password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

// thread_ is the last member declared, so the thread starts only after the mutex, queue and flags
// it reads have been constructed.
PasswordWorker::PasswordWorker(QObject* context, std::size_t capacity)
    : context_(context), capacity_(capacity), thread_([this] { run(); }) {}

PasswordWorker::~PasswordWorker() {
    stop();
}

void PasswordWorker::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are dropped with their callbacks; a job already being worked on finishes,
        // but run() sees stopping_ and posts no answer.
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool PasswordWorker::verify(QByteArray encodedHash, QByteArray password, Done done) {
    return push({true, std::move(encodedHash), std::move(password), std::move(done)});
}

bool PasswordWorker::hash(QByteArray password, Done done) {
    return push({false, {}, std::move(password), std::move(done)});
}

bool PasswordWorker::push(Job job) {
    {
        const std::lock_guard lock(mutex_);
        // The capacity counts waiting jobs only: with capacity 4, four may wait while a fifth is
        // being hashed.
        if (stopping_ || jobs_.size() >= capacity_)
            return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void PasswordWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over queued work, so jobs still waiting are never started.
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        bool ok = false;
        QByteArray result;
        if (job.verify) {
            ok = VerifyPassword(job.hash, job.password);
        } else {
            result = HashPassword(job.password);
            ok = !result.isEmpty();
        }
        // The password copy is wiped before the answer is posted; the posted lambda captures only
        // done, ok and result.
        sodium_memzero(job.password.data(), static_cast<std::size_t>(job.password.size()));
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        // Posted under the lock: stop() cannot return while an answer is on its way in.
        QMetaObject::invokeMethod(
            context_, [done = std::move(job.done), ok, result] { done(ok, result); },
            Qt::QueuedConnection);
    }
}

} // namespace halvora::server
