#include "database.h"
#include "password.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;
using namespace halvora::server;

namespace {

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
    ASSERT_TRUE(InitPasswordHashing());
    const QByteArray h = HashPassword("secret");
    ASSERT_FALSE(h.isEmpty());
    EXPECT_TRUE(h.startsWith("$argon2id$"));
    EXPECT_FALSE(h.contains("secret"));
    EXPECT_TRUE(VerifyPassword(h, "secret"));
    EXPECT_FALSE(VerifyPassword(h, "Secret"));
    EXPECT_FALSE(VerifyPassword("", "secret"));
    EXPECT_NE(HashPassword("secret"), h); // salted
}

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
        ASSERT_TRUE(db.saveCharacters({&c}));
    }
    Database db;
    ASSERT_TRUE(db.open(path, nullptr));
    const auto a = db.findAccount("alice");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Alice");
    EXPECT_EQ(a->access, 4);
    const auto list = db.characterList(account);
    ASSERT_TRUE(list[2]);
    EXPECT_EQ(list[2]->name, "Aria");
    EXPECT_FALSE(list[1]);
    const auto c = db.loadCharacter(account, 2);
    ASSERT_TRUE(c);
    Character expected = SampleCharacter(account, 2, "Aria");
    expected.id = c->id;
    expected.x = 3;
    expected.inventory[1].Value = 99;
    EXPECT_EQ(*c, expected);
    EXPECT_TRUE(db.characterNameTaken("ARIA"));
    EXPECT_TRUE(db.deleteCharacter(account, 2));
    EXPECT_FALSE(db.deleteCharacter(account, 2));
    EXPECT_FALSE(db.characterNameTaken("Aria"));
    EXPECT_TRUE(db.deleteAccount(account));
    EXPECT_FALSE(db.findAccount("alice"));
}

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
    DecodeInventory("1:2:3:4 x:1:1:1 0:5:5:5 51:1:1:1 2:1001:1:1 3:7:9:0 4:5", c);
    EXPECT_EQ(c.inventory[1], (InventorySlot{2, 3, 4}));
    EXPECT_EQ(c.inventory[3], (InventorySlot{7, 9, 0}));
    EXPECT_EQ(c.inventory[2].ItemNum, 0);
    int worn[10];
    DecodeNumbers("1 2 x 99 -1", worn, 10, 0, 50);
    EXPECT_EQ(worn[0], 1);
    EXPECT_EQ(worn[1], 2);
    EXPECT_EQ(worn[2], 0);
    EXPECT_EQ(worn[3], 0);
    EXPECT_EQ(worn[9], 0);
}
