// What staff keep in the database: bans, server values such as the message of the day, and
// every edit of the world's definitions and maps (one row per record, latest edit wins).
#include "database.h"
#include "sqlite_statement.h"

namespace halvora::server {

namespace {

// Each ban row is keyed by account id, so an account holds at most one ban, and created defaults
// to the insert time in seconds since 1970 through strftime('%s'). world_edits keys on (kind,
// number), which lets a later edit of the same record replace the earlier row.
const char* const StaffSchema = R"sql(
CREATE TABLE IF NOT EXISTS bans (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    character TEXT NOT NULL,
    banned_by TEXT NOT NULL,
    created INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE IF NOT EXISTS server_values (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS world_edits (
    kind TEXT NOT NULL,
    number INTEGER NOT NULL,
    fields BLOB NOT NULL,
    edited INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    PRIMARY KEY (kind, number)
);
)sql";

} // namespace

// Every table uses CREATE TABLE IF NOT EXISTS, so running this on each open leaves existing rows
// untouched.
bool Database::openStaffTables() {
    return exec(StaffSchema);
}

// The staff queries are prepared on each call rather than cached, and the Statement destructor
// finalizes each one when s leaves scope. Only the first matching row is read. nullopt covers a
// closed database, a failed prepare and a name with no character.
std::optional<Account> Database::accountOfCharacter(const QString& characterName) {
    if (!db_)
        return std::nullopt;
    auto s = prepare("SELECT a.id, a.name, a.password_hash, a.access FROM accounts a "
                     "JOIN characters c ON c.account_id = a.id WHERE c.name = ?1");
    if (!s)
        return std::nullopt;
    s->bind(1, characterName);
    if (!s->row())
        return std::nullopt;
    return Account{s->i64(0), s->text(1), s->bytes(2), s->i32(3)};
}

bool Database::setAccess(qint64 accountId, int level) {
    auto s = db_ ? prepare("UPDATE accounts SET access = ?1 WHERE id = ?2") : nullptr;
    if (!s)
        return false;
    s->bind(1, level).bind(2, accountId);
    // Success needs exactly one changed row, so an id with no account gives false.
    if (s->run() && sqlite3_changes(db_) == 1)
        return true;
    noteError();
    return false;
}

// INSERT OR REPLACE on the account_id key swaps out an existing ban. The replacement is a new row,
// so created is stamped again with the current time.
bool Database::addBan(qint64 accountId, const QString& character, const QString& by) {
    auto s = db_ ? prepare("INSERT OR REPLACE INTO bans (account_id, character, banned_by) "
                           "VALUES (?1, ?2, ?3)")
                 : nullptr;
    if (!s)
        return false;
    s->bind(1, accountId).bind(2, character).bind(3, by);
    if (s->run())
        return true;
    noteError();
    return false;
}

bool Database::isBanned(qint64 accountId) {
    auto s = db_ ? prepare("SELECT 1 FROM bans WHERE account_id = ?1") : nullptr;
    if (!s)
        return false;
    // A row comes back only when the account has a ban, and the key allows at most one.
    s->bind(1, accountId);
    return s->row();
}

std::vector<Database::Ban> Database::bans() {
    std::vector<Ban> out;
    // The inner join lists only bans whose account row exists. They come oldest first, with ties
    // broken by account name.
    auto s = db_ ? prepare("SELECT a.name, b.character, b.banned_by, b.created FROM bans b "
                           "JOIN accounts a ON a.id = b.account_id ORDER BY b.created, a.name")
                 : nullptr;
    if (!s)
        return out;
    while (s->row())
        out.push_back({s->text(0), s->text(1), s->text(2), s->i64(3)});
    return out;
}

int Database::clearBans() {
    auto s = db_ ? prepare("DELETE FROM bans") : nullptr;
    if (!s || !s->run()) {
        if (db_)
            noteError();
        return -1;
    }
    // sqlite3_changes reports the rows removed by this DELETE, since it is the most recent
    // statement on the connection.
    return sqlite3_changes(db_);
}

std::optional<QString> Database::value(const QString& key) {
    auto s = db_ ? prepare("SELECT value FROM server_values WHERE key = ?1") : nullptr;
    if (!s)
        return std::nullopt;
    s->bind(1, key);
    if (!s->row())
        return std::nullopt;
    return s->text(0);
}

bool Database::setValue(const QString& key, const QString& value) {
    // Replacing on the key makes a write to an existing key overwrite its value.
    auto s = db_ ? prepare("INSERT OR REPLACE INTO server_values (key, value) VALUES (?1, ?2)")
                 : nullptr;
    if (!s)
        return false;
    s->bind(1, key).bind(2, value);
    if (s->run())
        return true;
    noteError();
    return false;
}

bool Database::saveWorldEdit(const WorldEdit& edit) {
    auto s = db_ ? prepare("INSERT OR REPLACE INTO world_edits (kind, number, fields) "
                           "VALUES (?1, ?2, ?3)")
                 : nullptr;
    if (!s)
        return false;
    // bindRaw stores fields as a BLOB, which matches the blob() read in worldEdits, and edited is
    // stamped again on each replace.
    s->bind(1, edit.kind).bind(2, edit.number).bindRaw(3, edit.fields);
    if (s->run())
        return true;
    noteError();
    return false;
}

std::vector<Database::WorldEdit> Database::worldEdits() {
    std::vector<WorldEdit> out;
    // Rows come back grouped by kind in text order, with numbers ascending within each kind.
    auto s = db_ ? prepare("SELECT kind, number, fields FROM world_edits ORDER BY kind, number")
                 : nullptr;
    if (!s)
        return out;
    while (s->row())
        out.push_back({s->text(0), s->i32(1), s->blob(2)});
    return out;
}

} // namespace halvora::server
