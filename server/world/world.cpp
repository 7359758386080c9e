// Reading the world's files: classes, items, NPCs, shops, spells, world.txt.
#include "world.h"
#include "world_text.h"
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace halvora::server {

// Each table has one spare element, so record n lives at index n and element 0 is unused. Maps are
// kept in a map keyed by number instead, because each map file declares its own number.
World::World()
    : items(ItemCapacity + 1), npcs(NpcCapacity + 1), shops(ShopCapacity + 1),
      spells(SpellCapacity + 1) {}

// Numbers outside 1..ItemCapacity give nullptr. A number in range always gives a record, which is
// blank if no block defined it.
const ItemRecord* World::item(int n) const {
    return n >= 1 && n <= ItemCapacity ? &items[static_cast<std::size_t>(n)] : nullptr;
}
const NpcRecord* World::npc(int n) const {
    return n >= 1 && n <= NpcCapacity ? &npcs[static_cast<std::size_t>(n)] : nullptr;
}
// Only numbers that some map file declared are present, so gaps give nullptr.
const MapRecord* World::map(int n) const {
    const auto it = maps.find(n);
    return it == maps.end() ? nullptr : &it->second;
}

// Takes the first four bytes of the SHA-256 digest as a big-endian number and clears the top bit
// so it fits a positive int32. A result of 0 becomes 1, so the value is always from 1 to
// 0x7fffffff. For example, a digest starting 80 00 00 00 gives 0x80000000, which masks to 0 and is
// returned as 1.
std::int32_t RevisionOf(const QByteArray& bytes) {
    const QByteArray h = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(h[i]);
    v &= 0x7fffffffu;
    return static_cast<std::int32_t>(v == 0 ? 1 : v);
}

namespace {

// An unreadable file yields empty text, so the caller's loader still runs on it. The "cannot read"
// error is added only when required is true.
QString ReadFile(const QString& path, QStringList& errors, bool required = true) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (required)
            errors << QStringLiteral("%1: cannot read").arg(path);
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// Checks a block's kind and number, and returns whether the block should be read.
bool BlockIs(const TextBlock& b, const char* kind, int lo, int hi, const ValueReader& r) {
    // A block with neither a header nor any entries is skipped without an error.
    if (b.kind.isEmpty() && b.entries.empty())
        return false;
    // Any other block with the wrong kind, or with a number outside lo..hi, is reported and all
    // its entries are ignored.
    if (b.kind != QLatin1String(kind) || b.number < lo || b.number > hi) {
        r.error(b.line, QStringLiteral("expected [%1 N] with N from %2 to %3")
                            .arg(QLatin1String(kind))
                            .arg(lo)
                            .arg(hi));
        return false;
    }
    return true;
}

void Unknown(const TextEntry& e, const ValueReader& r) {
    r.error(e.line, QStringLiteral("unknown key '%1'").arg(e.key));
}

// Catalogue names win over numbers. A value that is a catalogue name uses that index; otherwise a
// plain number from 0 to 32767 is taken as the index itself. So "12" means index 12 unless the
// catalogue has an entry named "12".
std::optional<int> Art(const TextEntry& e, ArtKind kind, const ArtCatalogue& art,
                       const ValueReader& r) {
    if (auto i = art.index(kind, e.value))
        return i;
    bool ok = false;
    const int n = e.value.toInt(&ok);
    if (ok && n >= 0 && n <= 32767)
        return n;
    r.error(e.line, QStringLiteral("'%1' is not in the art catalogue").arg(e.value));
    return std::nullopt;
}

// An empty optional leaves the field as it was. A rejected value therefore keeps the record's
// default, and when a key repeats, the last valid value wins.
template <typename T, typename V> void Set(T& field, const std::optional<V>& v) {
    if (v)
        field = static_cast<T>(*v);
}

void LoadClasses(const QString& text, const ArtCatalogue& art, World& w, const ValueReader& r,
                 QStringList& errors) {
    for (const TextBlock& b : ParseTextBlocks(text, r.file(), errors)) {
        if (!BlockIs(b, "class", 0, 255, r))
            continue;
        // Classes are appended, so each block number must equal the count so far. A skipped block
        // shifts the rest: with blocks 0, 2, 3, class 0 is kept and both 2 and 3 are rejected,
        // because after 0 the expected number stays 1.
        if (b.number != static_cast<int>(w.classes.size())) {
            r.error(b.line, QStringLiteral("classes must be numbered 0, 1, 2, ... in order"));
            continue;
        }
        ClassRecord c;
        for (const TextEntry& e : b.entries) {
            if (e.key == QLatin1String("name")) {
                if (auto t = r.text(e, NameLength))
                    c.Name.assign(*t);
            } else if (e.key == QLatin1String("male"))
                Set(c.MaleSprite, Art(e, ArtKind::Sprite, art, r));
            else if (e.key == QLatin1String("female"))
                Set(c.FemaleSprite, Art(e, ArtKind::Sprite, art, r));
            else if (e.key == QLatin1String("str"))
                Set(c.Str, r.number(e, 0, 255));
            else if (e.key == QLatin1String("def"))
                Set(c.Def, r.number(e, 0, 255));
            else if (e.key == QLatin1String("speed"))
                Set(c.Speed, r.number(e, 0, 255));
            else if (e.key == QLatin1String("magi"))
                Set(c.Magi, r.number(e, 0, 255));
            else if (e.key == QLatin1String("hp"))
                Set(c.HP, r.number(e, 1, 30000));
            else if (e.key == QLatin1String("mp"))
                Set(c.MP, r.number(e, 0, 30000));
            else if (e.key == QLatin1String("sp"))
                Set(c.SP, r.number(e, 0, 30000));
            else
                Unknown(e, r);
        }
        // A nameless class is reported but still appended, so the numbering of the following
        // blocks is unaffected.
        if (c.Name.isBlank())
            r.error(b.line, QStringLiteral("class without a name"));
        w.classes.push_back(c);
    }
    // A world with no classes is an error even when every block parsed.
    if (w.classes.empty())
        errors << QStringLiteral("%1: no classes").arg(r.file());
}

void LoadItems(const QString& text, const ArtCatalogue& art, World& w, const ValueReader& r,
               QStringList& errors) {
    for (const TextBlock& b : ParseTextBlocks(text, r.file(), errors)) {
        if (!BlockIs(b, "item", 1, ItemCapacity, r))
            continue;
        ItemRecord it;
        for (const TextEntry& e : b.entries) {
            if (e.key == QLatin1String("name")) {
                if (auto t = r.text(e, NameLength))
                    it.Name.assign(*t);
            } else if (e.key == QLatin1String("pic"))
                Set(it.Pic, Art(e, ArtKind::Item, art, r));
            else if (e.key == QLatin1String("kind"))
                Set(it.Kind, r.caption(e, ItemKindCaptions));
            else if (e.key == QLatin1String("arg1"))
                Set(it.Arg1, r.number(e, -32768, 32767));
            else if (e.key == QLatin1String("arg2"))
                Set(it.Arg2, r.number(e, -32768, 32767));
            else if (e.key == QLatin1String("arg3"))
                Set(it.Arg3, r.number(e, -32768, 32767));
            else if (e.key == QLatin1String("unbreakable"))
                Set(it.Unbreakable, r.number(e, 0, 1));
            else if (e.key == QLatin1String("bonus_stat"))
                Set(it.BonusStat, r.caption(e, BonusStatCaptions));
            else if (e.key == QLatin1String("bonus_amount"))
                Set(it.BonusAmount, r.number(e, -32768, 32767));
            else
                Unknown(e, r);
        }
        if (it.Name.isBlank())
            r.error(b.line, QStringLiteral("item without a name"));
        // Items are stored by number, so a second block with the same number replaces the first
        // without an error.
        w.items[static_cast<std::size_t>(b.number)] = it;
    }
}

void LoadNpcs(const QString& text, const ArtCatalogue& art, World& w, const ValueReader& r,
              QStringList& errors) {
    for (const TextBlock& b : ParseTextBlocks(text, r.file(), errors)) {
        if (!BlockIs(b, "npc", 1, NpcCapacity, r))
            continue;
        NpcRecord n;
        // Counts the drop lines stored so far and also picks the slot: the pre-increment below
        // puts the first drop in Drops[1] and leaves Drops[0] unused.
        int drops = 0;
        for (const TextEntry& e : b.entries) {
            if (e.key == QLatin1String("name")) {
                if (auto t = r.text(e, NameLength))
                    n.Name.assign(*t);
            } else if (e.key == QLatin1String("say")) {
                if (auto t = r.text(e, SayLength))
                    n.AttackSay.assign(*t);
            } else if (e.key == QLatin1String("sprite"))
                Set(n.Sprite, Art(e, ArtKind::Sprite, art, r));
            else if (e.key == QLatin1String("spawn_secs"))
                Set(n.SpawnSecs, r.number(e, 0, 86400));
            else if (e.key == QLatin1String("behavior"))
                Set(n.Behavior, r.caption(e, NpcBehaviorCaptions));
            else if (e.key == QLatin1String("range"))
                Set(n.Range, r.number(e, 0, 255));
            else if (e.key == QLatin1String("str"))
                Set(n.Str, r.number(e, 0, 255));
            else if (e.key == QLatin1String("def"))
                Set(n.Def, r.number(e, 0, 255));
            else if (e.key == QLatin1String("speed"))
                Set(n.Speed, r.number(e, 0, 255));
            else if (e.key == QLatin1String("magi"))
                Set(n.Magi, r.number(e, 0, 255));
            else if (e.key == QLatin1String("hp"))
                Set(n.StartHP, r.number(e, 1, 32767));
            else if (e.key == QLatin1String("exp"))
                Set(n.ExpGiven, r.number(e, 0, 32767));
            else if (e.key == QLatin1String("drop")) {
                // drop = chance item value
                if (drops >= NpcDropCount) {
                    r.error(e.line, QStringLiteral("at most %1 drops").arg(NpcDropCount));
                } else if (auto v = r.numbers(e, 3, 0, 32767)) {
                    // drops advances only when all three numbers parse, so a bad drop line does
                    // not use up a slot.
                    auto& d = n.Drops[static_cast<std::size_t>(++drops)];
                    d = {static_cast<std::int16_t>((*v)[0]), static_cast<std::int16_t>((*v)[1]),
                         static_cast<std::int16_t>((*v)[2])};
                }
            } else
                Unknown(e, r);
        }
        if (n.Name.isBlank())
            r.error(b.line, QStringLiteral("npc without a name"));
        // As with items, a repeated number overwrites the earlier NPC.
        w.npcs[static_cast<std::size_t>(b.number)] = n;
    }
}

// Unlike classes, items and NPCs, shops need no name. Trades fill Trades[1] onward in the same way
// drops do, with each value allowed up to 1000000.
void LoadShops(const QString& text, World& w, const ValueReader& r, QStringList& errors) {
    for (const TextBlock& b : ParseTextBlocks(text, r.file(), errors)) {
        if (!BlockIs(b, "shop", 1, ShopCapacity, r))
            continue;
        ShopRecord s;
        int trades = 0;
        for (const TextEntry& e : b.entries) {
            if (e.key == QLatin1String("name")) {
                if (auto t = r.text(e, NameLength))
                    s.Name.assign(*t);
            } else if (e.key == QLatin1String("join")) {
                if (auto t = r.text(e, SayLength))
                    s.JoinSay.assign(*t);
            } else if (e.key == QLatin1String("leave")) {
                if (auto t = r.text(e, SayLength))
                    s.LeaveSay.assign(*t);
            } else if (e.key == QLatin1String("fixes"))
                Set(s.FixesItems, r.number(e, 0, 1));
            else if (e.key == QLatin1String("trade")) {
                // trade = give_item give_value get_item get_value
                if (trades >= TradeLineCount) {
                    r.error(e.line, QStringLiteral("at most %1 trades").arg(TradeLineCount));
                } else if (auto v = r.numbers(e, 4, 0, 1000000)) {
                    s.Trades[static_cast<std::size_t>(++trades)] = {(*v)[0], (*v)[1], (*v)[2],
                                                                    (*v)[3]};
                }
            } else
                Unknown(e, r);
        }
        w.shops[static_cast<std::size_t>(b.number)] = s;
    }
}

// Spells, like shops, are stored by number with no name check. The class key is only
// range-checked; it is never matched against the loaded classes.
void LoadSpells(const QString& text, World& w, const ValueReader& r, QStringList& errors) {
    for (const TextBlock& b : ParseTextBlocks(text, r.file(), errors)) {
        if (!BlockIs(b, "spell", 1, SpellCapacity, r))
            continue;
        SpellRecord s;
        for (const TextEntry& e : b.entries) {
            if (e.key == QLatin1String("name")) {
                if (auto t = r.text(e, NameLength))
                    s.Name.assign(*t);
            } else if (e.key == QLatin1String("class"))
                Set(s.ClassReq, r.number(e, 0, 255));
            else if (e.key == QLatin1String("level"))
                Set(s.LevelReq, r.number(e, 0, 255));
            else if (e.key == QLatin1String("kind"))
                Set(s.Kind, r.caption(e, SpellKindCaptions));
            else if (e.key == QLatin1String("arg1"))
                Set(s.Arg1, r.number(e, -32768, 32767));
            else if (e.key == QLatin1String("arg2"))
                Set(s.Arg2, r.number(e, -32768, 32767));
            else if (e.key == QLatin1String("arg3"))
                Set(s.Arg3, r.number(e, -32768, 32767));
            else
                Unknown(e, r);
        }
        w.spells[static_cast<std::size_t>(b.number)] = s;
    }
}

// world.txt is read as headerless entries only. Any block that has a section header is reported
// and skipped whole.
void LoadGeneral(const QString& text, World& w, const ValueReader& r, QStringList& errors) {
    for (const TextBlock& b : ParseTextBlocks(text, r.file(), errors)) {
        if (!b.kind.isEmpty()) {
            r.error(b.line, QStringLiteral("no sections here"));
            continue;
        }
        for (const TextEntry& e : b.entries) {
            if (e.key == QLatin1String("start")) {
                // All three start numbers share the 0..1000 range. Whether the spot is a free tile
                // is checked later, in CheckLinks.
                if (auto v = r.numbers(e, 3, 0, 1000)) {
                    w.startMap = (*v)[0];
                    w.startX = (*v)[1];
                    w.startY = (*v)[2];
                }
            } else if (e.key == QLatin1String("starter_item")) {
                // Each starter_item line adds one pair, so repeated lines accumulate instead of
                // replacing each other.
                if (auto v = r.numbers(e, 2, 1, 1000000))
                    w.starterItems.push_back({(*v)[0], (*v)[1]});
            } else if (e.key == QLatin1String("inn")) {
                // inn = MAP PRICE: players may sleep on that map for that much currency.
                if (auto v = r.numbers(e, 2, 0, 1000000)) {
                    // The pair is first read with 0..1000000 for both numbers, so the map gets its
                    // own 1..1000 check here. A second inn line for the same map replaces the
                    // price.
                    if ((*v)[0] < 1 || (*v)[0] > 1000)
                        r.error(e.line, QStringLiteral("an inn's map is 1 to 1000"));
                    else
                        w.inns[(*v)[0]] = (*v)[1];
                }
            } else
                Unknown(e, r);
        }
    }
}

// Cross-checks: neighbours and warps lead to maps that exist, onto tiles a player can stand on.
void CheckLinks(const World& w, QStringList& errors) {
    // A neighbour number of 0 means there is no neighbour on that side. Any other number must be a
    // loaded map.
    for (const auto& [number, m] : w.maps) {
        const auto where = QStringLiteral("map %1").arg(number);
        for (int side : {int(m.Up), int(m.Down), int(m.Left), int(m.Right)})
            if (side != 0 && !w.map(side))
                errors
                    << QStringLiteral("%1: neighbour map %2 does not exist").arg(where).arg(side);
        for (int y = 0; y < MapRows; ++y)
            for (int x = 0; x < MapColumns; ++x) {
                const TileRecord& t = m.tile(x, y);
                // A warp's Arg1 is the target map, and Arg2 and Arg3 are the target tile, which
                // must pass Standable on that map.
                if (t.Attribute == TileWarp) {
                    const MapRecord* to = w.map(t.Arg1);
                    if (!to || !Standable(*to, t.Arg2, t.Arg3))
                        errors << QStringLiteral("%1: warp at %2,%3 leads nowhere")
                                      .arg(where)
                                      .arg(x)
                                      .arg(y);
                }
                // Item and key tiles name their item in Arg1.
                if ((t.Attribute == TileItem || t.Attribute == TileKey) && !w.itemDefined(t.Arg1))
                    errors << QStringLiteral("%1: item %2 at %3,%4 is not defined")
                                  .arg(where)
                                  .arg(t.Arg1)
                                  .arg(x)
                                  .arg(y);
            }
        // Map NPC slots start at 1, and 0 marks an empty slot. An NPC counts as defined only when
        // its record has a name.
        for (int i = 1; i <= MapNpcCapacity; ++i) {
            const int n = m.Npcs[static_cast<std::size_t>(i)];
            if (n != 0 && (!w.npc(n) || w.npc(n)->Name.isBlank()))
                errors << QStringLiteral("%1: npc %2 is not defined").arg(where).arg(n);
        }
    }
    // A missing start map and a start on a blocked, key or kill tile both produce this one error.
    const MapRecord* start = w.map(w.startMap);
    if (!start || !Standable(*start, w.startX, w.startY))
        errors << QStringLiteral("world.txt: the start position is not on a free tile of a map");
    // What shops trade, NPCs drop and scrolls teach must exist.
    for (int i = 1; i <= ShopCapacity; ++i)
        for (const TradeOffer& t : w.shops[static_cast<std::size_t>(i)].Trades)
            if (t.GiveItem > 0 && t.GetItem > 0 &&
                (!w.itemDefined(t.GiveItem) || !w.itemDefined(t.GetItem)))
                errors << QStringLiteral("shops.txt: shop %1 trades an item that is not defined")
                              .arg(i);
    // Drop entries with ItemNum 0 are passed over as unused.
    for (int i = 1; i <= NpcCapacity; ++i)
        for (const NpcDrop& d : w.npcs[static_cast<std::size_t>(i)].Drops)
            if (d.ItemNum > 0 && !w.itemDefined(d.ItemNum))
                errors << QStringLiteral("npcs.txt: npc %1 drops item %2, which is not defined")
                              .arg(i)
                              .arg(d.ItemNum);
    // Inn map numbers were range-checked on load; here each must also be a loaded map.
    for (const auto& [inn, price] : w.inns)
        if (!w.map(inn))
            errors << QStringLiteral("world.txt: the inn's map %1 does not exist").arg(inn);
    for (const auto& s : w.starterItems)
        if (!w.itemDefined(s.item))
            errors << QStringLiteral("world.txt: starter item %1 is not defined").arg(s.item);
}

} // namespace

// Resets world first, so records from an earlier load never mix with this one. The six text files
// are read in a fixed order, each with its own ValueReader so its errors name that file. A missing
// file adds a read error, and its loader still runs on empty text. The last three loaders ignore
// the catalogue, so captureless lambdas adapt them to the shared function-pointer signature.
bool LoadWorld(const QString& folder, const ArtCatalogue& art, World& world, QStringList& errors) {
    world = World();
    const QDir dir(folder);
    struct Part {
        const char* file;
        void (*load)(const QString&, const ArtCatalogue&, World&, const ValueReader&, QStringList&);
    };
    const Part parts[] = {
        {"classes.txt", LoadClasses},
        {"items.txt", LoadItems},
        {"npcs.txt", LoadNpcs},
        {"shops.txt", [](const QString& t, const ArtCatalogue&, World& w, const ValueReader& r,
                         QStringList& e) { LoadShops(t, w, r, e); }},
        {"spells.txt", [](const QString& t, const ArtCatalogue&, World& w, const ValueReader& r,
                          QStringList& e) { LoadSpells(t, w, r, e); }},
        {"world.txt", [](const QString& t, const ArtCatalogue&, World& w, const ValueReader& r,
                         QStringList& e) { LoadGeneral(t, w, r, e); }},
    };
    for (const Part& p : parts) {
        const QString name = QString::fromLatin1(p.file);
        const QString text = ReadFile(dir.filePath(name), errors);
        p.load(text, art, world, ValueReader(name, errors), errors);
    }
    const QDir mapDir(dir.filePath(QStringLiteral("maps")));
    const QStringList mapFiles =
        mapDir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // Map files are taken in name order. The number a file declares, not its file name, decides
    // its key. When two files declare one number, the first in name order is kept and the second
    // is reported.
    for (const QString& f : mapFiles) {
        QFile file(mapDir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) {
            errors << QStringLiteral("maps/%1: cannot read").arg(f);
            continue;
        }
        int number = 0;
        MapRecord m;
        if (!ParseMapFile(file.readAll(), QStringLiteral("maps/") + f, art, number, m, errors))
            continue;
        if (!world.maps.emplace(number, m).second)
            errors << QStringLiteral("maps/%1: map number %2 is used twice").arg(f).arg(number);
    }
    if (world.maps.empty())
        errors << QStringLiteral("maps: no maps");
    // Cross-checks run only on an error-free load, so link errors never pile up on top of parse
    // errors. The result is true only when neither stage added anything.
    if (errors.isEmpty())
        CheckLinks(world, errors);
    return errors.isEmpty();
}

// Copies every file under the :/world resource into folder, keeping relative paths. Files that
// already exist are left alone, so changes to an installed copy survive. The result is true when
// the resource holds any file at all, even if none needed copying.
bool InstallBuiltinWorld(const QString& folder, QString* error) {
    QDirIterator it(QStringLiteral(":/world"), QDir::Files, QDirIterator::Subdirectories);
    bool any = false;
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = src.mid(QStringLiteral(":/world/").size());
        const QString dst = QDir(folder).filePath(rel);
        any = true;
        if (QFile::exists(dst))
            continue;
        // QFile::copy does not create directories, so mkpath creates the target's parent folders
        // first.
        QDir().mkpath(QFileInfo(dst).path());
        if (!QFile::copy(src, dst)) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(dst);
            return false;
        }
        // The copy gets owner read and write, plus read for group and others, so its owner can
        // edit it.
        QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    }
    if (!any && error)
        *error = QStringLiteral("the built-in world is missing");
    return any;
}

// Runs the cross-checks alone, without reading any files. New messages are appended to errors;
// existing ones are never cleared.
void CheckWorldLinks(const World& w, QStringList& errors) {
    CheckLinks(w, errors);
}

// False outside the map. Inside it, blocked, key and kill tiles are refused, and every other
// attribute counts as standable.
bool Standable(const MapRecord& m, int x, int y) {
    if (!MapRecord::InBounds(x, y))
        return false;
    const int a = m.tile(x, y).Attribute;
    return a != TileBlocked && a != TileKey && a != TileKill;
}

} // namespace halvora::server
