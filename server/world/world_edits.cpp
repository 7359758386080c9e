// Edits made with the editors, applied over the world's files.
#include "world_edits.h"
#include "net/map_wire.h"
#include "net/record_wire.h"

namespace halvora::server {

namespace {

// Reads a record's fields strictly: integers of each field's own width, texts that the world's
// text files can hold (printable ASCII within the capacity), trimmed.
struct StrictReader {
    // The request being read; every field is taken from it through the index below.
    const Request& r;
    // Index of the next field to read; ReadStrict starts it at 2, because field 1 holds the record
    // number.
    int next;
    // The request is asked for a text with capacity N, the size of the record's fixed text.
    template <int N> void operator()(FixedText<N>& t) {
        const QString v = r.text(next++, N);
        // Any character above 126 throws BadMessage. The check runs on the untrimmed text, and
        // only then is the text trimmed and stored.
        for (QChar c : v)
            if (c.unicode() > 126)
                throw BadMessage{};
        t.assign(v.trimmed());
    }
    // The bounds are exactly the field type's range, so a number the request accepts always fits
    // the cast.
    void operator()(std::uint8_t& v) { v = static_cast<std::uint8_t>(r.number(next++, 0, 255)); }
    void operator()(std::int16_t& v) {
        v = static_cast<std::int16_t>(r.number(next++, -32768, 32767));
    }
    void operator()(std::int32_t& v) {
        v = r.number(next++, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max());
    }
};

// Reads every field of a record from the request, in the order given by `each`, into `out`.
template <typename T, typename ForEach>
void ReadStrict(const Request& r, int expectedFields, T& out, ForEach each) {
    // The request must hold exactly the two leading fields plus one per record field. For example,
    // a record with 10 fields needs a count of 12; any other count throws before anything is read.
    if (r.count() != 2 + expectedFields)
        throw BadMessage{};
    StrictReader rd{r, 2};
    each(out, rd);
}

// Counts a record's fields by running the same field visitor over a default record with a
// WireCounter, so the count follows the ForEach definitions.
template <typename ForEach, typename T> int FieldCount(ForEach each) {
    T scratch;
    WireCounter c;
    each(scratch, c);
    return c.n;
}

// Sets the problem once; the first one found is the one reported.
struct Problems {
    // Refers to the caller's problem string. It must be empty on entry, or ok() is false from the
    // start and no later problem is recorded.
    QString& text;
    bool ok() const { return text.isEmpty(); }
    void check(bool good, const QString& what) {
        if (!good && text.isEmpty())
            text = what;
    }
    // Records "<what> must be from lo to hi." when v lies outside the inclusive range.
    void range(int v, int lo, int hi, const char* what) {
        check(v >= lo && v <= hi,
              QStringLiteral("%1 must be from %2 to %3.").arg(QLatin1String(what)).arg(lo).arg(hi));
    }
};

// Item 0 stands for no item and is always accepted.
bool ItemOrNone(const World& w, int n) {
    return n == 0 || w.itemDefined(n);
}

// The record's current picture is accepted even if the catalogue has no name for it, so a record
// can be saved again unchanged.
bool Pictured(ArtKind kind, int index, int current) {
    return index == current || !BuiltinCatalogue().name(kind, index).isEmpty();
}

template <typename R, typename ForEach>
QByteArray Stored(std::string_view kind, int number, const R& r, ForEach each) {
    MessageBuilder b(kind);
    b.num(number);
    EncodeRecord(b, r, each);
    QByteArray m = b.take();
    m.chop(1); // kept without the terminator, as a reader takes it
    return m;
}

// Wraps each ForEach*Field as a generic lambda, so the same object can drive WireCounter,
// StrictReader, EncodeRecord and DecodeRecord.
const auto ItemFields = [](auto& x, auto& v) { ForEachItemField(x, v); };
const auto NpcFields = [](auto& x, auto& v) { ForEachNpcField(x, v); };
const auto ShopFields = [](auto& x, auto& v) { ForEachShopField(x, v); };
const auto SpellFields = [](auto& x, auto& v) { ForEachSpellField(x, v); };
const auto MapFields = [](auto& x, auto& v) { ForEachMapField(x, v); };

} // namespace

bool ReadItemEdit(const Request& r, const World& w, int& number, ItemRecord& out,
                  QString& problem) {
    // The number is checked against the capacity before it is used to index w.items below.
    number = r.number(1, 1, ItemCapacity);
    ItemRecord it;
    // Fields are read into a local record, so `out` is left untouched when reading throws or a
    // check fails.
    ReadStrict(r, FieldCount<decltype(ItemFields), ItemRecord>(ItemFields), it, ItemFields);
    Problems p{problem};
    p.check(!it.Name.isBlank(), QStringLiteral("An item needs a name."));
    p.check(Pictured(ArtKind::Item, it.Pic, w.items[static_cast<std::size_t>(number)].Pic),
            QStringLiteral("There is no item picture %1.").arg(it.Pic));
    // Kind must index ItemKindCaptions; with 5 captions, for example, it must be 0 to 4.
    p.range(it.Kind, 0, static_cast<int>(ItemKindCaptions.size()) - 1, "The kind");
    p.range(it.Unbreakable, 0, 1, "Unbreakable");
    p.range(it.BonusStat, 0, static_cast<int>(BonusStatCaptions.size()) - 1, "The bonus stat");
    // A spell item names its spell in Arg1, which must be 1..SpellCapacity and have a name.
    if (it.Kind == ItemSpell)
        p.check(it.Arg1 >= 1 && it.Arg1 <= SpellCapacity &&
                    !w.spells[static_cast<std::size_t>(it.Arg1)].Name.isBlank(),
                QStringLiteral("Spell %1 does not exist.").arg(it.Arg1));
    // `out` is written only when every check passed.
    if (p.ok())
        out = it;
    return p.ok();
}

bool ReadNpcEdit(const Request& r, const World& w, int& number, NpcRecord& out, QString& problem) {
    number = r.number(1, 1, NpcCapacity);
    NpcRecord n;
    ReadStrict(r, FieldCount<decltype(NpcFields), NpcRecord>(NpcFields), n, NpcFields);
    Problems p{problem};
    p.check(!n.Name.isBlank(), QStringLiteral("An NPC needs a name."));
    p.check(Pictured(ArtKind::Sprite, n.Sprite, w.npcs[static_cast<std::size_t>(number)].Sprite),
            QStringLiteral("There is no sprite %1.").arg(n.Sprite));
    // The upper bound of 86400 is one day in seconds.
    p.range(n.SpawnSecs, 0, 86400, "The spawn time");
    p.range(n.Behavior, 0, static_cast<int>(NpcBehaviorCaptions.size()) - 1, "The behaviour");
    // Drop slots are numbered from 1 to NpcDropCount; every slot is checked, empty ones included.
    for (int i = 1; i <= NpcDropCount; ++i) {
        const NpcDrop& d = n.Drops[static_cast<std::size_t>(i)];
        p.range(d.Chance, 0, 32767, "A drop chance");
        p.range(d.Value, 0, 32767, "A drop value");
        p.check(ItemOrNone(w, d.ItemNum),
                QStringLiteral("Drop %1: item %2 does not exist.").arg(i).arg(d.ItemNum));
    }
    // Unlike the other numbers, the start HP may not be 0.
    p.range(n.StartHP, 1, 32767, "The start HP");
    p.range(n.ExpGiven, 0, 32767, "The experience given");
    if (p.ok())
        out = n;
    return p.ok();
}

bool ReadShopEdit(const Request& r, const World& w, int& number, ShopRecord& out,
                  QString& problem) {
    number = r.number(1, 1, ShopCapacity);
    ShopRecord s;
    ReadStrict(r, FieldCount<decltype(ShopFields), ShopRecord>(ShopFields), s, ShopFields);
    Problems p{problem};
    p.check(!s.Name.isBlank(), QStringLiteral("A shop needs a name."));
    p.range(s.FixesItems, 0, 1, "Fixes items");
    // Each trade line is checked in turn, and its number is put in front of its message.
    for (int i = 1; i <= TradeLineCount; ++i) {
        const TradeOffer& t = s.Trades[static_cast<std::size_t>(i)];
        const QString line = QStringLiteral("Trade line %1: ").arg(i);
        // Either side of a trade may be item 0, meaning none.
        p.check(ItemOrNone(w, t.GiveItem) && ItemOrNone(w, t.GetItem),
                line + QStringLiteral("its items must exist (or be None)."));
        p.check(t.GiveValue >= 0 && t.GiveValue <= 1000000 && t.GetValue >= 0 &&
                    t.GetValue <= 1000000,
                line + QStringLiteral("values must be from 0 to 1000000."));
    }
    if (p.ok())
        out = s;
    return p.ok();
}

bool ReadSpellEdit(const Request& r, const World& w, int& number, SpellRecord& out,
                   QString& problem) {
    number = r.number(1, 1, SpellCapacity);
    SpellRecord s;
    ReadStrict(r, FieldCount<decltype(SpellFields), SpellRecord>(SpellFields), s, SpellFields);
    Problems p{problem};
    p.check(!s.Name.isBlank(), QStringLiteral("A spell needs a name."));
    // The class is 0 for every class or n for class n-1, so with 3 classes it may be 0 to 3.
    p.range(s.ClassReq, 0, static_cast<int>(w.classes.size()), "The class");
    p.range(s.Kind, 0, static_cast<int>(SpellKindCaptions.size()) - 1, "The kind");
    // Only give-item spells name an item, in Arg1.
    if (s.Kind == SpellGiveItem)
        p.check(w.itemDefined(s.Arg1), QStringLiteral("Item %1 does not exist.").arg(s.Arg1));
    if (p.ok())
        out = s;
    return p.ok();
}

bool ReadMapEdit(const Request& r, const World& w, int& number, MapRecord& out, QString& problem) {
    // Map numbers share the 1..1000 range of the world's map table.
    number = r.number(1, 1, 1000);
    MapRecord m;
    // Maps use the wire's fixed field count rather than a count from FieldCount.
    ReadStrict(r, MapWireFieldCount, m, MapFields);
    Problems p{problem};
    p.check(!m.Name.isBlank(), QStringLiteral("A map needs a name."));
    p.range(m.Moral, 0, static_cast<int>(MoralCaptions.size()) - 1, "The moral");
    // A neighbour is accepted if it is 0 (none), the map itself (which need not exist yet), or a
    // loaded map.
    for (int side : {int(m.Up), int(m.Down), int(m.Left), int(m.Right)})
        p.check(side == 0 || side == number || w.map(side),
                QStringLiteral("Neighbour map %1 does not exist.").arg(side));
    p.range(m.BootMap, 0, 1000, "The boot map");
    p.range(m.BootX, 0, MapColumns - 1, "The boot x");
    p.range(m.BootY, 0, MapRows - 1, "The boot y");
    p.range(m.Shop, 0, ShopCapacity, "The shop");
    p.range(m.Inside, 0, 1, "Inside");
    // NPC slots are numbered from 1 to MapNpcCapacity; 0 is an empty slot.
    for (int i = 1; i <= MapNpcCapacity; ++i) {
        const int n = m.Npcs[static_cast<std::size_t>(i)];
        p.check(n == 0 || (w.npc(n) && !w.npc(n)->Name.isBlank()),
                QStringLiteral("NPC %1 does not exist.").arg(n));
    }
    const ArtCatalogue& art = BuiltinCatalogue();
    // Both loops stop at the first problem, so only the first bad tile is reported.
    for (int y = 0; y < MapRows && p.ok(); ++y)
        for (int x = 0; x < MapColumns && p.ok(); ++x) {
            // A reference into `m`, so the clearing below changes the map that is stored.
            TileRecord& t = m.tile(x, y);
            const QString at = QStringLiteral("Tile %1,%2: ").arg(x).arg(y);
            // Each of the four picture layers may be 0 (empty) or must have a name in the
            // catalogue.
            for (int layer : {int(t.Ground), int(t.Mask), int(t.Anim), int(t.Fringe)})
                p.check(layer == 0 || !art.name(ArtKind::Tile, layer).isEmpty(),
                        at + QStringLiteral("there is no tile picture %1.").arg(layer));
            p.check(t.Attribute < TileAttributeCaptions.size(),
                    at + QStringLiteral("unknown attribute %1.").arg(t.Attribute));
            // Arguments an attribute does not use are cleared, as the text world has none.
            int used = 0;
            // `used` is how many of Arg1..Arg3 the attribute keeps: 3 for a warp, 2 for item, key
            // and key_open tiles, and 0 for all others.
            switch (t.Attribute) {
            case TileWarp:
                used = 3;
                // Arg2 and Arg3 are the warp's destination column and row.
                p.check(t.Arg2 >= 0 && t.Arg2 < MapColumns && t.Arg3 >= 0 && t.Arg3 < MapRows,
                        at + QStringLiteral("the warp leads off the map."));
                break;
            case TileItem:
                used = 2;
                // Arg1 is the item and Arg2 the amount, which must be at least 1.
                p.check(w.itemDefined(t.Arg1) && t.Arg2 >= 1,
                        at + QStringLiteral("an item tile needs an item and an amount of 1 or "
                                            "more."));
                break;
            case TileKey:
                used = 2;
                // Arg1 is the key item; Arg2 may only be 0 or 1.
                p.check(w.itemDefined(t.Arg1) && t.Arg2 >= 0 && t.Arg2 <= 1,
                        at + QStringLiteral("a key door needs a key item."));
                break;
            case TileKeyOpen:
                used = 2;
                // Arg1 and Arg2 are the column and row of the door it opens.
                p.check(MapRecord::InBounds(t.Arg1, t.Arg2),
                        at + QStringLiteral("the door it opens is off the map."));
                break;
            default:
                break;
            }
            // For example, a key tile keeps Arg1 and Arg2 and has Arg3 set to 0.
            std::int16_t* args[] = {&t.Arg1, &t.Arg2, &t.Arg3};
            for (int a = used; a < 3; ++a)
                *args[a] = 0;
        }
    // Tile problems end the read before the costlier whole-world check.
    if (!p.ok())
        return false;
    // The map must fit the rest of the world as the loader checks it.
    World candidate = w;
    // The map keeps the caller's revision; the candidate is given it before the check.
    m.Revision = out.Revision;
    candidate.maps[number] = m;
    QStringList errors;
    CheckWorldLinks(candidate, errors);
    // Only the first link error is reported, with a full stop added.
    p.check(errors.isEmpty(), errors.value(0) + QLatin1Char('.'));
    if (p.ok())
        out = m;
    return p.ok();
}

// Each Stored* function builds the record's message under its kind word, with the number at field
// 1 and the fields from field 2.
QByteArray StoredItem(int number, const ItemRecord& r) {
    return Stored("item", number, r, ItemFields);
}
QByteArray StoredNpc(int number, const NpcRecord& r) {
    return Stored("npc", number, r, NpcFields);
}
QByteArray StoredShop(int number, const ShopRecord& r) {
    return Stored("shop", number, r, ShopFields);
}
QByteArray StoredSpell(int number, const SpellRecord& r) {
    return Stored("spell", number, r, SpellFields);
}
QByteArray StoredMap(int number, const MapRecord& r) {
    return Stored("map", number, r, MapFields);
}

// For example, 5 gives 6; 0, a negative value, or 2147483646 and above give 1.
std::int32_t NextRevision(std::int32_t current) {
    return current >= std::numeric_limits<std::int32_t>::max() - 1 || current < 1 ? 1 : current + 1;
}

// Decodes each stored edit over the world in turn. A bad edit adds one problem and the loop goes
// on with the next.
bool ApplyWorldEdits(const std::vector<Database::WorldEdit>& edits, World& w, QStringList& problems,
                     EditedParts* edited) {
    for (const Database::WorldEdit& e : edits) {
        const QString where = QStringLiteral("stored edit of %1 %2").arg(e.kind).arg(e.number);
        try {
            const MessageReader m(e.fields);
            // Field 1 holds the number, as Stored wrote it; a mismatch with the edit's own number
            // counts as unreadable.
            const int n = m.i32(1);
            if (n != e.number)
                throw BadMessage{};
            // An edit can only overwrite an existing record: items and NPCs must be known to
            // item()/npc(), shops and spells must be in range, and maps must already be loaded.
            if (e.kind == QLatin1String("item") && w.item(n))
                DecodeRecord(m, 2, w.items[static_cast<std::size_t>(n)], ItemFields);
            else if (e.kind == QLatin1String("npc") && w.npc(n))
                DecodeRecord(m, 2, w.npcs[static_cast<std::size_t>(n)], NpcFields);
            else if (e.kind == QLatin1String("shop") && n >= 1 && n <= ShopCapacity)
                DecodeRecord(m, 2, w.shops[static_cast<std::size_t>(n)], ShopFields);
            else if (e.kind == QLatin1String("spell") && n >= 1 && n <= SpellCapacity)
                DecodeRecord(m, 2, w.spells[static_cast<std::size_t>(n)], SpellFields);
            else if (e.kind == QLatin1String("map") && w.maps.count(n))
                DecodeMapFields(m, 2, w.maps[n]);
            else
                throw BadMessage{};
            // Maps are noted by number because the exporter rewrites map files one at a time;
            // other kinds are noted by kind because each kind's whole file is regenerated.
            if (edited && e.kind == QLatin1String("map"))
                edited->maps.insert(n);
            else if (edited)
                edited->kinds.insert(e.kind);
        } catch (const BadMessage&) {
            // Problems list the edit's kind and number.
            problems << where + QStringLiteral(": unreadable, or for a record the world lacks");
        }
    }
    // Link problems are added after all edits are applied, so they judge the final world.
    CheckWorldLinks(w, problems);
    // The result is true only if `problems` is still empty, so the list must be empty on entry.
    return problems.isEmpty();
}

} // namespace halvora::server
