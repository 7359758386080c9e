// The SQLite database: accounts, characters, bans, values and world edits.
#include "database.h"
#include "sqlite_statement.h"

namespace halvora::server {

namespace {

// Runs on every open, and IF NOT EXISTS leaves existing tables and rows alone. Names compare
// without regard to case, and removing an account cascades to its characters while foreign keys
// are on.
const char* const Schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    access INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE IF NOT EXISTS characters (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    slot INTEGER NOT NULL CHECK (slot BETWEEN 1 AND 3),
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    class INTEGER NOT NULL, sex INTEGER NOT NULL, sprite INTEGER NOT NULL,
    level INTEGER NOT NULL, exp INTEGER NOT NULL,
    str INTEGER NOT NULL, def INTEGER NOT NULL, speed INTEGER NOT NULL, magi INTEGER NOT NULL,
    points INTEGER NOT NULL,
    hp INTEGER NOT NULL, mp INTEGER NOT NULL, sp INTEGER NOT NULL,
    map INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT NULL, dir INTEGER NOT NULL,
    inventory TEXT NOT NULL, worn TEXT NOT NULL, spells TEXT NOT NULL,
    pk_until INTEGER NOT NULL DEFAULT 0,
    played INTEGER NOT NULL DEFAULT 0,
    UNIQUE (account_id, slot)
);
)sql";

// This order fixes the indexes ReadCharacter uses, from 0 for id through 25 for played.
const char* const CharColumns =
    "id, account_id, slot, name, class, sex, sprite, level, exp, str, def, speed, magi, points, "
    "hp, mp, sp, map, x, y, dir, inventory, worn, spells, pk_until, played";

Character ReadCharacter(const Statement& s) {
    Character c;
    c.id = s.i64(0);
    c.accountId = s.i64(1);
    c.slot = s.i32(2);
    c.name = s.text(3);
    c.classIndex = s.i32(4);
    c.sex = s.i32(5);
    c.sprite = s.i32(6);
    c.level = s.i32(7);
    c.exp = s.i64(8);
    c.str = s.i32(9);
    c.def = s.i32(10);
    c.speed = s.i32(11);
    c.magi = s.i32(12);
    c.statPoints = s.i32(13);
    c.hp = s.i32(14);
    c.mp = s.i32(15);
    c.sp = s.i32(16);
    c.map = s.i32(17);
    c.x = s.i32(18);
    c.y = s.i32(19);
    c.dir = s.i32(20);
    DecodeInventory(s.text(21), c);
    // Worn entries are inventory slot numbers, with 0 meaning nothing worn. Spells fill indexes
    // 1..SpellListSize and leave index 0 at its default.
    DecodeNumbers(s.text(22), c.worn.data(), EquipmentSlotCount, 0, InventorySize);
    DecodeNumbers(s.text(23), c.spells.data() + 1, SpellListSize, 0, SpellCapacity);
    c.pkUntil = s.i64(24);
    c.playedSeconds = s.i64(25);
    return c;
}

// Binds the changing columns from index `first` on, in the order of the save statement.
void BindChanging(Statement& s, int first, const Character& c) {
    // Widened to qint64 so a single bind overload serves them all. The order must match
    // saveChar_'s ?1..?15 and insertChar_'s ?6..?20.
    const qint64 values[] = {c.sprite, c.level, c.exp, c.str, c.def, c.speed, c.magi, c.statPoints,
                             c.hp,     c.mp,    c.sp,  c.map, c.x,   c.y,     c.dir};
    int i = first;
    for (qint64 v : values)
        s.bind(i++, v);
    s.bind(i++, EncodeInventory(c));
    s.bind(i++, EncodeNumbers(c.worn.data(), EquipmentSlotCount));
    s.bind(i++, EncodeNumbers(c.spells.data() + 1, SpellListSize));
    s.bind(i++, c.pkUntil);
    // The last index is first + 19, which is ?20 for saving and ?25 for inserting.
    s.bind(i, c.playedSeconds);
}

} // namespace

Database::Database() = default;
Database::~Database() {
    close();
}

// Every statement is released before the connection closes, because sqlite3_close refuses a
// connection that still has unfinalized statements.
void Database::close() {
    findAccount_.reset();
    insertAccount_.reset();
    countAccounts_.reset();
    deleteAccount_.reset();
    deleteAccountChars_.reset();
    listChars_.reset();
    loadChar_.reset();
    nameTaken_.reset();
    insertChar_.reset();
    deleteChar_.reset();
    saveChar_.reset();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void Database::noteError() {
    lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
}

// Runs statements that return no rows. On failure SQLite's message is kept in lastError_ and its
// buffer is freed.
bool Database::exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        lastError_ = QString::fromUtf8(msg ? msg : "unknown error");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Database::begin() {
    // IMMEDIATE takes the write lock at once, so a conflict shows up at begin rather than partway
    // through the writes.
    return exec("BEGIN IMMEDIATE");
}
bool Database::commit() {
    return exec("COMMIT");
}
void Database::rollback() {
    exec("ROLLBACK");
}

std::unique_ptr<Statement> Database::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    // PERSISTENT tells SQLite the statement will be kept and reused for a long time.
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        noteError();
        return nullptr;
    }
    return std::make_unique<Statement>(s);
}

bool Database::open(const QString& path, QString* error) {
    close();
    // Every failure below closes again, so open either succeeds completely or leaves db_ null and
    // every statement empty.
    auto fail = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + lastError_;
        close();
        return false;
    };
    // NOMUTEX leaves SQLite's per-connection locking off, so the connection is used from one
    // thread at a time.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // db_ can be set even when opening fails, so its message is read before fail closes it.
        if (db_)
            noteError();
        return fail(QStringLiteral("cannot open %1").arg(path));
    }
    // A write lock held elsewhere is waited on for up to two seconds before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a commit survives a crash of the process or of the machine.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") ||
        !exec("PRAGMA foreign_keys=ON") || !exec(Schema) || !migrate() || !openStaffTables())
        return fail(QStringLiteral("cannot set up %1").arg(path));
    if (!prepareAll())
        return fail(QStringLiteral("cannot prepare statements"));
    return true;
}

// Columns added after the first release, for databases made before them.
bool Database::migrate() {
    // Lists the characters table's column names so the columns added later can be detected.
    auto columns = prepare("SELECT name FROM pragma_table_info('characters')");
    if (!columns)
        return false;
    bool hasPk = false, hasPlayed = false;
    while (columns->row()) {
        hasPk = hasPk || columns->text(0) == QLatin1String("pk_until");
        hasPlayed = hasPlayed || columns->text(0) == QLatin1String("played");
    }
    // The statement is released before ALTER TABLE changes the same table.
    columns.reset();
    if (!hasPk && !exec("ALTER TABLE characters ADD COLUMN pk_until INTEGER NOT NULL DEFAULT 0"))
        return false;
    if (hasPlayed)
        return true;
    // Characters older than the play-time count are taken as seasoned: none of them is held
    // back like a new one.
    if (!begin())
        return false;
    // Adding the column and giving every existing character a huge play time happen in one
    // transaction, so a failure leaves neither change behind.
    if (exec("ALTER TABLE characters ADD COLUMN played INTEGER NOT NULL DEFAULT 0") &&
        exec("UPDATE characters SET played = 1000000000") && commit())
        return true;
    rollback();
    return false;
}

bool Database::prepareAll() {
    const QByteArray list = QByteArray("SELECT ") + CharColumns +
                            " FROM characters WHERE account_id = ?1 AND slot = ?2";
    findAccount_ = prepare("SELECT id, name, password_hash, access FROM accounts WHERE name = ?1");
    insertAccount_ =
        prepare("INSERT INTO accounts (name, password_hash, access) VALUES (?1, ?2, ?3)");
    countAccounts_ = prepare("SELECT COUNT(*) FROM accounts");
    deleteAccountChars_ = prepare("DELETE FROM characters WHERE account_id = ?1");
    deleteAccount_ = prepare("DELETE FROM accounts WHERE id = ?1");
    listChars_ = prepare("SELECT slot, name, class, level FROM characters WHERE account_id = ?1");
    loadChar_ = prepare(list.constData());
    nameTaken_ = prepare("SELECT 1 FROM characters WHERE name = ?1");
    insertChar_ = prepare(
        "INSERT INTO characters (account_id, slot, name, class, sex, sprite, level, exp, str, def, "
        "speed, magi, points, hp, mp, sp, map, x, y, dir, inventory, worn, spells, pk_until, "
        "played) VALUES "
        "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, "
        "?20, ?21, ?22, ?23, ?24, ?25)");
    deleteChar_ = prepare("DELETE FROM characters WHERE account_id = ?1 AND slot = ?2");
    saveChar_ = prepare("UPDATE characters SET sprite = ?1, level = ?2, exp = ?3, str = ?4, "
                        "def = ?5, speed = ?6, magi = ?7, points = ?8, hp = ?9, mp = ?10, "
                        "sp = ?11, map = ?12, x = ?13, y = ?14, dir = ?15, inventory = ?16, "
                        "worn = ?17, spells = ?18, pk_until = ?19, played = ?20 WHERE id = ?21");
    // Open fails if any statement did not prepare, so once db_ is set the other methods can use
    // every statement without checking.
    return findAccount_ && insertAccount_ && countAccounts_ && deleteAccountChars_ &&
           deleteAccount_ && listChars_ && loadChar_ && nameTaken_ && insertChar_ && deleteChar_ &&
           saveChar_;
}

std::optional<Account> Database::findAccount(const QString& name) {
    if (!db_)
        return std::nullopt;
    Use u(*findAccount_);
    // The name column's NOCASE collation applies here, so a lookup in any letter case finds the
    // account.
    u.s.bind(1, name);
    if (!u.s.row())
        return std::nullopt;
    return Account{u.s.i64(0), u.s.text(1), u.s.bytes(2), u.s.i32(3)};
}

std::optional<qint64> Database::createAccount(const QString& name, const QByteArray& hash,
                                              int access) {
    if (!db_)
        return std::nullopt;
    Use u(*insertAccount_);
    u.s.bind(1, name).bindBlob(2, hash).bind(3, access);
    // A name already taken in any letter case violates UNIQUE and gives nullopt, with SQLite's
    // message in lastError_.
    if (!u.s.run()) {
        noteError();
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(db_);
}

qint64 Database::accountCount() {
    if (!db_)
        return 0;
    Use u(*countAccounts_);
    // Also 0 when no row comes back or there is no database.
    return u.s.row() ? u.s.i64(0) : 0;
}

bool Database::deleteAccount(qint64 accountId) {
    if (!db_ || !begin())
        return false;
    bool ok = false;
    {
        Use a(*deleteAccountChars_);
        a.s.bind(1, accountId);
        ok = a.s.run();
    }
    if (ok) {
        Use b(*deleteAccount_);
        b.s.bind(1, accountId);
        // sqlite3_changes is read right after the run. An unknown id counts as failure and also
        // rolls back the character delete.
        ok = b.s.run() && sqlite3_changes(db_) == 1;
    }
    if (ok && commit())
        return true;
    noteError();
    rollback();
    return false;
}

std::array<std::optional<CharacterSummary>, 4> Database::characterList(qint64 accountId) {
    // Indexed by slot 1..3, so index 0 stays empty, as do free slots and any stored slot outside
    // 1..3.
    std::array<std::optional<CharacterSummary>, 4> out;
    if (!db_)
        return out;
    Use u(*listChars_);
    u.s.bind(1, accountId);
    while (u.s.row()) {
        const int slot = u.s.i32(0);
        if (slot >= 1 && slot <= 3)
            out[static_cast<std::size_t>(slot)] =
                CharacterSummary{u.s.text(1), u.s.i32(2), u.s.i32(3)};
    }
    return out;
}

std::optional<Character> Database::loadCharacter(qint64 accountId, int slot) {
    if (!db_)
        return std::nullopt;
    Use u(*loadChar_);
    u.s.bind(1, accountId).bind(2, slot);
    if (!u.s.row())
        return std::nullopt;
    return ReadCharacter(u.s);
}

bool Database::characterNameTaken(const QString& name) {
    // Without a database every name counts as taken, so no new character can claim it.
    if (!db_)
        return true;
    Use u(*nameTaken_);
    u.s.bind(1, name);
    return u.s.row();
}

bool Database::createCharacter(Character& c) {
    if (!db_)
        return false;
    Use u(*insertChar_);
    u.s.bind(1, c.accountId).bind(2, c.slot).bind(3, c.name).bind(4, c.classIndex).bind(5, c.sex);
    // The changing columns start at ?6, after account, slot, name, class and sex.
    BindChanging(u.s, 6, c);
    if (!u.s.run()) {
        noteError();
        return false;
    }
    // On success the caller's character receives its new row id.
    c.id = sqlite3_last_insert_rowid(db_);
    return true;
}

bool Database::deleteCharacter(qint64 accountId, int slot) {
    if (!db_)
        return false;
    Use u(*deleteChar_);
    u.s.bind(1, accountId).bind(2, slot);
    // True only when exactly one row was removed.
    return u.s.run() && sqlite3_changes(db_) == 1;
}

bool Database::saveCharacters(const std::vector<const Character*>& characters) {
    if (!db_)
        return false;
    // An empty list succeeds without opening a transaction.
    if (characters.empty())
        return true;
    if (!begin())
        return false;
    // All updates share one transaction, so a single failure rolls back the ones before it too.
    for (const Character* c : characters) {
        Use u(*saveChar_);
        BindChanging(u.s, 1, *c);
        // ?21 is the id in the WHERE clause. An id matching no row changes nothing, and the loop
        // carries on.
        u.s.bind(21, c->id);
        if (!u.s.run()) {
            noteError();
            rollback();
            return false;
        }
    }
    // If the commit fails, its message is noted and the transaction is rolled back.
    if (commit())
        return true;
    noteError();
    rollback();
    return false;
}

} // namespace halvora::server
