#pragma once
// A small proving ground for the rules tests: one map whose NPC tile and fixed start make every
// step predictable, and a starter item of every kind.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace halvora::test {

// One map: the start (1,5) and the tile above it keep NPCs away, the dummy stands at (2,5),
// a key door lies below the start and a death tile to its left.
inline const char* const ProvingGround = R"(number = 1
name = Proving Ground
moral = None
boot = 1 1 5
shop = 1
npcs = 1 0 0 0 0

legend:
B = ground grass, blocked
a = ground grass, npc_avoid
. = ground grass
D = ground grass, key 5 1
X = ground grass, kill

layout:
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BaBBBBBBBBBBBBBB
Xa.BBBBBBBBBBBBB
BDBBBBBBBBBBBBBB
BaBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
)";

inline const char* const Items = R"([item 1]
name = Gold
kind = Currency
[item 2]
name = Red Potion
kind = Potion Add HP
arg1 = 10
[item 3]
name = Poison
kind = Potion Sub SP
arg1 = 5
[item 4]
name = Sword
kind = Weapon
arg1 = 100
arg2 = 3
[item 5]
name = Door Key
kind = Key
[item 6]
name = Ruby
kind = None
[item 7]
name = Twig
kind = Weapon
arg1 = 1
arg2 = 1
[item 8]
name = Ring
kind = Ring
unbreakable = 1
bonus_stat = Defense
bonus_amount = 2
[item 9]
name = Scroll of Heal
kind = Spell
arg1 = 1
[item 10]
name = Scroll of Zap
kind = Spell
arg1 = 2
[item 11]
name = Scroll of Fire
kind = Spell
arg1 = 3
[item 12]
name = Scroll of Baking
kind = Spell
arg1 = 4
[item 13]
name = Blue Potion
kind = Potion Add MP
arg1 = 10
)";

// Inventory slots of the starter items, in the order world.txt lists them.
enum Slot { Gold = 1, RedPotion, Poison, Sword, Key, Twig, Ring, Heal, Zap, Fire, Baking, Blue };

// Using each starter item in turn, from a fresh character: the notice and what else is sent.
struct ItemUse {
    Slot slot;
    const char* says;
    const char* message;
};
inline const ItemUse ItemUses[] = {
    {Sword, "You put on the Sword", "playerworneq"},
    {Sword, "You take off the Sword", "playerworneq"},
    {Ring, "You put on the Ring", "playerworneq"},
    {RedPotion, "You drink the Red Potion", "playerhp"},
    {Poison, "It tastes foul", "playersp"},
    {Blue, "You drink the Blue Potion", "playermp"},
    {Heal, "You learn Heal", "playerinvupdate"},
    {Heal, "There is no item in that slot", nullptr},
    {Gold, "Money is spent in shops", nullptr},
    {Fire, "Only a Mage can learn Fire", nullptr},
    {Key, "The door opens", "mapkey"},
};

inline bool Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The proving ground's world files in the data folder `dataDir` (world/ below it).
inline bool WriteProvingGround(const QString& dataDir) {
    const QDir d(dataDir);
    bool ok = true;
    ok = ok && Write(d.filePath("world/world.txt"), "start = 1 1 5\n"
                                                    "starter_item = 1 40\nstarter_item = 2 3\n"
                                                    "starter_item = 3 1\nstarter_item = 4 1\n"
                                                    "starter_item = 5 1\nstarter_item = 7 1\n"
                                                    "starter_item = 8 1\nstarter_item = 9 1\n"
                                                    "starter_item = 10 1\nstarter_item = 11 1\n"
                                                    "starter_item = 12 1\nstarter_item = 13 2\n");
    ok = ok && Write(d.filePath("world/classes.txt"),
                     "[class 0]\nname = Tester\nmale = warrior_male\n"
                     "female = warrior_female\nstr = 5\nhp = 100\n"
                     "mp = 25\nsp = 50\n"
                     "[class 1]\nname = Mage\nmale = mage_male\n"
                     "female = mage_female\nhp = 50\nmp = 50\nsp = 50\n");
    ok = ok && Write(d.filePath("world/items.txt"), Items);
    // Twelve hit points take a few blows; it hits back for 1 and always drops a ruby.
    ok = ok && Write(d.filePath("world/npcs.txt"), "[npc 1]\nname = Dummy\nsprite = rat\n"
                                                   "behavior = Attack when attacked\nhp = 12\n"
                                                   "exp = 30\ndrop = 1 6 1\n");
    ok = ok &&
         Write(d.filePath("world/shops.txt"), "[shop 1]\nname = Test Shop\njoin = Hello there.\n"
                                              "leave = Bye now.\nfixes = 1\n"
                                              "trade = 0 0 0 0\ntrade = 1 10 2 1\n"
                                              "trade = 1 5 6 1\n");
    ok = ok && Write(d.filePath("world/spells.txt"),
                     "[spell 1]\nname = Heal\nkind = Add HP\nlevel = 1\narg1 = 10\n"
                     "[spell 2]\nname = Zap\nkind = Sub HP\nlevel = 5\narg1 = 10\n"
                     "[spell 3]\nname = Fire\nclass = 2\nkind = Sub HP\nlevel = 1\narg1 = 10\n"
                     "[spell 4]\nname = Bake\nkind = Give Item\nlevel = 1\narg1 = 6\narg2 = 2\n");
    ok = ok && Write(d.filePath("world/maps/01.txt"), ProvingGround);
    return ok;
}

} // namespace halvora::test
