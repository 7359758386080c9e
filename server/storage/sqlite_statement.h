#pragma once
// A prepared SQLite statement with typed binds and reads, and a guard that resets it.
#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace halvora::server {

// One prepared statement, reset after each use.
class Statement {
public:
    explicit Statement(sqlite3_stmt* s) : s_(s) {}
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, qint64 v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& bind(int i, const QString& v) {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(s_, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int i, const QByteArray& v) {
        sqlite3_bind_text(s_, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindRaw(int i, const QByteArray& v) {
        sqlite3_bind_blob(s_, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is available.
    bool row() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        ok_ = rc == SQLITE_DONE;
        return false;
    }
    // Runs a statement that returns no rows; true on success.
    bool run() {
        const int rc = sqlite3_step(s_);
        ok_ = rc == SQLITE_DONE;
        return ok_;
    }
    qint64 i64(int col) const { return sqlite3_column_int64(s_, col); }
    int i32(int col) const { return sqlite3_column_int(s_, col); }
    QString text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return QString::fromUtf8(p, sqlite3_column_bytes(s_, col));
    }
    QByteArray bytes(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return QByteArray(p, sqlite3_column_bytes(s_, col));
    }
    QByteArray blob(int col) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
        return QByteArray(p, sqlite3_column_bytes(s_, col));
    }
    void reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    bool ok() const { return ok_; }

private:
    sqlite3_stmt* s_;
    bool ok_ = true;
};

// Resets a statement when the scope ends, whatever path it takes.
struct Use {
    explicit Use(Statement& s) : s(s) {}
    ~Use() { s.reset(); }
    Statement& s;
};

} // namespace halvora::server
