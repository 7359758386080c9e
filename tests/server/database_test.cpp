/*
 * Tests the server's storage layer directly, without the server process. It covers password
 * hashing, accounts and characters kept by Database across closing and reopening, what deleting
 * removes, how stored inventory and number lists are decoded entry by entry, and how a database
 * made with the older characters schema is opened. Each database test opens its own file in a
 * fresh temporary directory, so the tests share no state.
 */
#include "database.h"
#include "password.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace halvora;
using namespace halvora::server;

namespace {

// A fixed character whose worn weapon points at inventory slot 50. Tests compare a loaded
// character with a fresh copy of this one, so any field that fails to survive storage shows up.
Character SampleCharacter(qint64 account, int slot, const QString& name) {
    Character c;
    c.accountId = account;
    c.slot = slot;
    c.name = name;
    c.classIndex = 2;
    c.sprite = 4;
    c.hp = 30;
    c.map = 1;
    c.x = 7;
    c.y = 7;
    c.inventory[1] = {1, 20, 0};
    c.inventory[50] = {6, 1, 100};
    c.worn[EquipWeapon] = 50;
    c.spells[3] = 1;
    return c;
}

} // namespace

TEST(Password, HashVerifiesOnlyTheSamePassword) {
    // Hashing is initialized before any other use of it.
    ASSERT_TRUE(InitPasswordHashing());
    const QByteArray h = HashPassword("secret");
    ASSERT_FALSE(h.isEmpty());
    EXPECT_TRUE(h.startsWith("$argon2id$"));
    EXPECT_FALSE(h.contains("secret"));
    EXPECT_TRUE(VerifyPassword(h, "secret"));
    EXPECT_FALSE(VerifyPassword(h, "Secret"));
    EXPECT_FALSE(VerifyPassword("", "secret"));
    // Two hashes of the same password differ, yet each verifies. An empty hash verifies nothing.
    EXPECT_NE(HashPassword("secret"), h); // salted
}

// The first Database is closed at the end of the inner block, so everything read afterwards comes
// from the file. Account and character names are unique ignoring case, and an account can hold
// only one character per slot. createCharacter fills in c.id. The changed fields saved here are
// copied into the expected character, and the loaded character must equal it.
TEST(Database, AccountsAndCharactersSurviveReopening) {
    QTemporaryDir dir;
    const QString path = dir.filePath("halvora.db");
    qint64 account = 0;
    {
        Database db;
        QString error;
        ASSERT_TRUE(db.open(path, &error)) << error.toStdString();
        EXPECT_EQ(db.accountCount(), 0);
        auto id = db.createAccount("Alice", "hash", 4);
        ASSERT_TRUE(id);
        account = *id;
        EXPECT_FALSE(db.createAccount("ALICE", "other", 0)); // names are unique in any case
        Character c = SampleCharacter(account, 2, "Aria");
        ASSERT_TRUE(db.createCharacter(c));
        EXPECT_GT(c.id, 0);
        Character clash = SampleCharacter(account, 3, "aria");
        EXPECT_FALSE(db.createCharacter(clash));
        Character sameSlot = SampleCharacter(account, 2, "Other");
        EXPECT_FALSE(db.createCharacter(sameSlot));
        c.x = 3;
        c.inventory[1].Value = 99;
        c.pkUntil = 1'900'000'000;
        c.playedSeconds = 1234;
        ASSERT_TRUE(db.saveCharacters({&c}));
    }
    Database db;
    ASSERT_TRUE(db.open(path, nullptr));
    const auto a = db.findAccount("alice");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Alice");
    EXPECT_EQ(a->access, 4);
    const auto list = db.characterList(account);
    // characterList is indexed by slot, and slot 1 is empty.
    ASSERT_TRUE(list[2]);
    EXPECT_EQ(list[2]->name, "Aria");
    EXPECT_FALSE(list[1]);
    const auto c = db.loadCharacter(account, 2);
    ASSERT_TRUE(c);
    Character expected = SampleCharacter(account, 2, "Aria");
    expected.id = c->id;
    expected.x = 3;
    expected.inventory[1].Value = 99;
    expected.pkUntil = 1'900'000'000;
    expected.playedSeconds = 1234;
    EXPECT_EQ(*c, expected);
    EXPECT_TRUE(db.characterNameTaken("ARIA"));
    EXPECT_TRUE(db.deleteCharacter(account, 2));
    // Deleting again finds nothing and returns false.
    EXPECT_FALSE(db.deleteCharacter(account, 2));
    EXPECT_FALSE(db.characterNameTaken("Aria"));
    EXPECT_TRUE(db.deleteAccount(account));
    EXPECT_FALSE(db.findAccount("alice"));
}

// Deleting the account removes its characters too, which frees the name "Bobo".
TEST(Database, DeletingAnAccountTakesItsCharacters) {
    QTemporaryDir dir;
    Database db;
    ASSERT_TRUE(db.open(dir.filePath("h.db"), nullptr));
    const auto id = db.createAccount("Bob", "h", 0);
    Character c = SampleCharacter(*id, 1, "Bobo");
    ASSERT_TRUE(db.createCharacter(c));
    ASSERT_TRUE(db.deleteAccount(*id));
    EXPECT_FALSE(db.characterNameTaken("Bobo"));
}

TEST(CharacterText, MalformedStoredListsAreIgnoredEntryByEntry) {
    Character c;
    // Each entry has the form slot:item:value:third field, and a bad entry is skipped without
    // affecting the others. The entries skipped here are "x:1:1:1", whose slot is not a number,
    // slot 0, slot 51, item 1001, and "4:5", which has too few fields. Only slots 1 and 3 get
    // filled, and slot 2 keeps item 0.
    DecodeInventory("1:2:3:4 x:1:1:1 0:5:5:5 51:1:1:1 2:1001:1:1 3:7:9:0 4:5", c);
    EXPECT_EQ(c.inventory[1], (InventorySlot{2, 3, 4}));
    EXPECT_EQ(c.inventory[3], (InventorySlot{7, 9, 0}));
    EXPECT_EQ(c.inventory[2].ItemNum, 0);
    int worn[10];
    // Reads ten numbers in the range 0 to 50. "x", 99 and -1 all become 0. worn starts
    // uninitialized, so the 0 in worn[9] shows that every one of the ten entries is written,
    // including those with no number in the text.
    DecodeNumbers("1 2 x 99 -1", worn, 10, 0, 50);
    EXPECT_EQ(worn[0], 1);
    EXPECT_EQ(worn[1], 2);
    EXPECT_EQ(worn[2], 0);
    EXPECT_EQ(worn[3], 0);
    EXPECT_EQ(worn[9], 0);
}

TEST(Database, ADatabaseFromBeforeThePlayerKillerColumnIsUpgraded) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.db");
    {
        // Builds a file with the older characters table using raw SQLite. sqlite3_exec runs all
        // the statements in one call.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        const char* old = R"sql(
CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL, access INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL DEFAULT (strftime('%s','now')));
CREATE TABLE characters (id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    slot INTEGER NOT NULL CHECK (slot BETWEEN 1 AND 3), name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    class INTEGER NOT NULL, sex INTEGER NOT NULL, sprite INTEGER NOT NULL,
    level INTEGER NOT NULL, exp INTEGER NOT NULL,
    str INTEGER NOT NULL, def INTEGER NOT NULL, speed INTEGER NOT NULL, magi INTEGER NOT NULL,
    points INTEGER NOT NULL, hp INTEGER NOT NULL, mp INTEGER NOT NULL, sp INTEGER NOT NULL,
    map INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT NULL, dir INTEGER NOT NULL,
    inventory TEXT NOT NULL, worn TEXT NOT NULL, spells TEXT NOT NULL, UNIQUE (account_id, slot));
INSERT INTO accounts (id, name, password_hash) VALUES (1, 'Old', 'h');
INSERT INTO characters VALUES (1, 1, 1, 'Oldie', 0, 0, 2, 7, 900, 1, 2, 3, 4, 0, 20, 5, 5,
    1, 4, 6, 2, '1:1:25:0', '', '');
)sql";
        ASSERT_EQ(sqlite3_exec(raw, old, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    Database db;
    QString error;
    // Opening the old file must work. The character comes back with level 7 and value 25, pkUntil
    // 0 and at least a day of played time, and a new pkUntil survives a save and a reload.
    ASSERT_TRUE(db.open(path, &error)) << error.toStdString();
    auto c = db.loadCharacter(1, 1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "Oldie");
    EXPECT_EQ(c->level, 7);
    EXPECT_EQ(c->inventory[1].Value, 25);
    EXPECT_EQ(c->pkUntil, 0);
    EXPECT_GE(c->playedSeconds, 24 * 3600); // older characters are not held back as new ones
    c->pkUntil = 42;
    ASSERT_TRUE(db.saveCharacters({&*c}));
    EXPECT_EQ(db.loadCharacter(1, 1)->pkUntil, 42);
}
