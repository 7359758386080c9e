// Writing the world, edits included, back to files (--export-world).
#include "world_export.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <map>
#include <numeric>

namespace halvora::server {

namespace {

// Placed under each generated file's title line.
constexpr auto Written = "# Written by halvora-server --export-world.\n";

// Lines of one file, "key = value".
class Lines {
public:
    // Starts a section such as "[item 5]", with a blank line before every section except the
    // first.
    void header(const char* kind, int n) {
        if (!text_.isEmpty())
            text_ += '\n';
        text_ += QStringLiteral("[%1 %2]\n").arg(QLatin1String(kind)).arg(n).toLatin1();
    }
    void put(const char* key, const QString& value) {
        // The value is written as Latin-1.
        text_ += QByteArray(key) + " = " + value.toLatin1() + '\n';
    }
    void put(const char* key, long long value) { put(key, QString::number(value)); }
    // Zero is every field's default: left out.
    void nonZero(const char* key, long long value) {
        if (value != 0)
            put(key, value);
    }
    // A value inside the table is written as its caption; any other value is written as its bare
    // number.
    template <std::size_t N>
    void caption(const char* key, const std::array<std::string_view, N>& table, int value) {
        if (value >= 0 && value < static_cast<int>(N))
            put(key, QLatin1String(
                         table[static_cast<std::size_t>(value)].data(),
                         static_cast<qsizetype>(table[static_cast<std::size_t>(value)].size())));
        else
            put(key, value);
    }
    // A picture is written by its catalogue name, or by its index when it has no name.
    void art(const char* key, ArtKind kind, int index) {
        const QString name = BuiltinCatalogue().name(kind, index);
        put(key, name.isEmpty() ? QString::number(index) : name);
    }
    // The output is the title comment, the Written line, a blank line, then the sections.
    QByteArray take(const char* title) {
        return QByteArray("# ") + title + '\n' + Written + '\n' + text_;
    }

private:
    QByteArray text_;
};

// Keys of a map's legend: letters and digits first, then punctuation (never '#', which starts a
// comment, nor '=', which ends the key), then letters beyond ASCII: enough for 192 tiles.
QString LegendKeys() {
    // The keys start with 62 letters and digits, followed by punctuation.
    QString keys = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,"
                                  ":;'`~^*+-_|/\\<>()[]{}!?$%&@\"");
    // U+00C0 to U+017F is Latin-1 Supplement and Latin Extended-A; 0xD7 and 0xF7 are skipped
    // because they are the multiplication and division signs.
    for (char16_t c = 0xC0; c <= 0x17F; ++c)
        if (c != 0xD7 && c != 0xF7)
            keys += QChar(c);
    return keys;
}

// The comment lines a file starts with (blank lines among them included).
QByteArray LeadingComments(const QByteArray& text) {
    // For "# a\n\n# b\nnumber = 1\n", this returns "# a\n\n# b\n".
    qsizetype end = 0;
    while (end < text.size()) {
        qsizetype next = text.indexOf('\n', end);
        next = next < 0 ? text.size() : next + 1;
        const QByteArray line = text.mid(end, next - end).trimmed();
        // A trimmed line that is neither empty nor starts with '#' ends the leading comments.
        if (!line.isEmpty() && !line.startsWith('#'))
            break;
        end = next;
    }
    return text.left(end);
}

// A generated file under the comments the file it replaces started with, if it had any.
QByteArray UnderOldComments(const QByteArray& generated, const QByteArray& previous) {
    QByteArray old = LeadingComments(previous);
    // A previous file with no comments, or only blank lines, leaves the generated text as it is.
    if (old.trimmed().isEmpty())
        return generated;
    if (!old.endsWith('\n'))
        old += '\n';
    // The generated file's own leading comments, blank line included, are replaced by the old
    // ones.
    return old + generated.mid(LeadingComments(generated).size());
}

// The legend keys a map file gave its tiles, read from its layout, and the order of its legend
// lines, so an exported map changes only where it was edited.
struct OldLegend {
    // One entry per distinct tile, holding the key it first appeared with in the layout.
    std::vector<std::pair<TileRecord, QChar>> keys;
    QString order;
};

// Gives an empty result for an empty or unparsable previous file, and every tile then takes a
// spare key.
OldLegend LegendOf(const QByteArray& previous) {
    OldLegend old;
    int number = 0;
    MapRecord m;
    QStringList errors;
    if (previous.isEmpty() ||
        !ParseMapFile(previous, QString(), BuiltinCatalogue(), number, m, errors))
        return old;
    const QStringList lines = QString::fromUtf8(previous).split(QLatin1Char('\n'));
    const auto legend = lines.indexOf(QStringLiteral("legend:"));
    const auto layout = lines.indexOf(QStringLiteral("layout:"));
    // Each non-comment line of at least 3 characters between "legend:" and "layout:" gives its
    // first character as a key.
    for (qsizetype i = legend + 1; legend >= 0 && i < layout; ++i)
        if (const QString l = lines[i].trimmed(); l.size() >= 3 && !l.startsWith(QLatin1Char('#')))
            old.order += l[0];
    int y = 0;
    // Blank rows are skipped without counting, so y follows the map's rows.
    for (qsizetype i = layout + 1; layout >= 0 && i < lines.size() && y < MapRows; ++i) {
        const QString& row = lines[i];
        if (row.trimmed().isEmpty())
            continue;
        // A row shorter than the map yields keys only for the columns it has.
        for (int x = 0; x < MapColumns && x < row.size(); ++x) {
            const TileRecord& t = m.tile(x, y);
            // Only the first key seen for each distinct tile is kept.
            if (std::none_of(old.keys.begin(), old.keys.end(),
                             [&](const auto& k) { return k.first == t; }))
                old.keys.emplace_back(t, row[x]);
        }
        ++y;
    }
    return old;
}

// Builds a legend description such as "ground grass, warp 5 3 4". It fails if a used layer's
// picture has no catalogue name.
bool DescribeTile(const TileRecord& t, QString& described, QString* error) {
    QStringList parts;
    const std::pair<const char*, int> layers[] = {
        {"ground", t.Ground}, {"mask", t.Mask}, {"anim", t.Anim}, {"fringe", t.Fringe}};
    for (const auto& [word, index] : layers) {
        if (index == 0)
            continue;
        const QString name = BuiltinCatalogue().name(ArtKind::Tile, index);
        if (name.isEmpty()) {
            if (error)
                *error =
                    QStringLiteral("tile picture %1 has no name in the art catalogue").arg(index);
            return false;
        }
        parts << QStringLiteral("%1 %2").arg(QLatin1String(word), name);
    }
    // Attributes not listed here add nothing, so a tile with only pictures is described by its
    // layers alone.
    switch (t.Attribute) {
    case TileBlocked:
        parts << QStringLiteral("blocked");
        break;
    case TileWarp:
        parts << QStringLiteral("warp %1 %2 %3").arg(t.Arg1).arg(t.Arg2).arg(t.Arg3);
        break;
    case TileItem:
        parts << QStringLiteral("item %1 %2").arg(t.Arg1).arg(t.Arg2);
        break;
    case TileNpcAvoid:
        parts << QStringLiteral("npc_avoid");
        break;
    case TileKey:
        parts << QStringLiteral("key %1 %2").arg(t.Arg1).arg(t.Arg2);
        break;
    case TileKeyOpen:
        parts << QStringLiteral("key_open %1 %2").arg(t.Arg1).arg(t.Arg2);
        break;
    case TileHeal:
        parts << QStringLiteral("heal");
        break;
    case TileKill:
        parts << QStringLiteral("kill");
        break;
    default:
        break;
    }
    described = parts.join(QStringLiteral(", "));
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any existing file in place.
bool WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

} // namespace

// Writes items 1..ItemCapacity, leaving out records equal to the default record.
QByteArray ItemsText(const World& w) {
    Lines l;
    for (int n = 1; n <= ItemCapacity; ++n) {
        const ItemRecord& it = w.items[static_cast<std::size_t>(n)];
        if (it == ItemRecord{})
            continue;
        l.header("item", n);
        l.put("name", it.Name.trimmed());
        l.art("pic", ArtKind::Item, it.Pic);
        l.caption("kind", ItemKindCaptions, it.Kind);
        l.nonZero("arg1", it.Arg1);
        l.nonZero("arg2", it.Arg2);
        l.nonZero("arg3", it.Arg3);
        l.nonZero("unbreakable", it.Unbreakable);
        // Unlike kind, bonus_stat is written only when it is not 0.
        if (it.BonusStat != 0)
            l.caption("bonus_stat", BonusStatCaptions, it.BonusStat);
        l.nonZero("bonus_amount", it.BonusAmount);
    }
    return l.take("Items: [item N], then name, pic, kind, arg1..arg3, unbreakable, bonus_stat, "
                  "bonus_amount.");
}

QByteArray NpcsText(const World& w) {
    Lines l;
    for (int n = 1; n <= NpcCapacity; ++n) {
        const NpcRecord& c = w.npcs[static_cast<std::size_t>(n)];
        if (c == NpcRecord{})
            continue;
        l.header("npc", n);
        l.put("name", c.Name.trimmed());
        // Say, join and leave texts are written only when they are not blank.
        if (!c.AttackSay.isBlank())
            l.put("say", c.AttackSay.trimmed());
        l.art("sprite", ArtKind::Sprite, c.Sprite);
        l.caption("behavior", NpcBehaviorCaptions, c.Behavior);
        l.nonZero("spawn_secs", c.SpawnSecs);
        l.nonZero("range", c.Range);
        l.nonZero("str", c.Str);
        l.nonZero("def", c.Def);
        l.nonZero("speed", c.Speed);
        l.nonZero("magi", c.Magi);
        // HP is written even when it is 0.
        l.put("hp", c.StartHP);
        l.nonZero("exp", c.ExpGiven);
        // Drops keep their places: empty ones before the last are written too.
        int last = 0;
        // For example, if drops 1 and 3 are set, drop 2 is written as "0 0 0" so that drop 3 keeps
        // its place.
        for (int i = 1; i <= NpcDropCount; ++i)
            if (c.Drops[static_cast<std::size_t>(i)] != NpcDrop{})
                last = i;
        for (int i = 1; i <= last; ++i) {
            const NpcDrop& d = c.Drops[static_cast<std::size_t>(i)];
            l.put("drop", QStringLiteral("%1 %2 %3").arg(d.Chance).arg(d.ItemNum).arg(d.Value));
        }
    }
    return l.take("NPCs: [npc N], then name, say, sprite, behavior, spawn_secs, range, str, def, "
                  "speed, magi, hp, exp and up to five 'drop = chance item value'.");
}

QByteArray ShopsText(const World& w) {
    Lines l;
    for (int n = 1; n <= ShopCapacity; ++n) {
        const ShopRecord& s = w.shops[static_cast<std::size_t>(n)];
        if (s == ShopRecord{})
            continue;
        l.header("shop", n);
        if (!s.Name.isBlank())
            l.put("name", s.Name.trimmed());
        if (!s.JoinSay.isBlank())
            l.put("join", s.JoinSay.trimmed());
        if (!s.LeaveSay.isBlank())
            l.put("leave", s.LeaveSay.trimmed());
        l.nonZero("fixes", s.FixesItems);
        // Trade lines keep their places in the same way as NPC drops.
        int last = 0;
        for (int i = 1; i <= TradeLineCount; ++i)
            if (s.Trades[static_cast<std::size_t>(i)] != TradeOffer{})
                last = i;
        for (int i = 1; i <= last; ++i) {
            const TradeOffer& t = s.Trades[static_cast<std::size_t>(i)];
            l.put("trade", QStringLiteral("%1 %2 %3 %4")
                               .arg(t.GiveItem)
                               .arg(t.GiveValue)
                               .arg(t.GetItem)
                               .arg(t.GetValue));
        }
    }
    return l.take("Shops: [shop N], then name, join, leave, fixes and up to eight "
                  "'trade = give_item give_value get_item get_value'.");
}

// Spells follow the same default-skipping and zero-omitting rules as items.
QByteArray SpellsText(const World& w) {
    Lines l;
    for (int n = 1; n <= SpellCapacity; ++n) {
        const SpellRecord& s = w.spells[static_cast<std::size_t>(n)];
        if (s == SpellRecord{})
            continue;
        l.header("spell", n);
        if (!s.Name.isBlank())
            l.put("name", s.Name.trimmed());
        l.nonZero("class", s.ClassReq);
        l.nonZero("level", s.LevelReq);
        l.caption("kind", SpellKindCaptions, s.Kind);
        l.nonZero("arg1", s.Arg1);
        l.nonZero("arg2", s.Arg2);
        l.nonZero("arg3", s.Arg3);
    }
    return l.take("Spells: [spell N], then name, class (0 every class, n class n-1), level, "
                  "kind, arg1..arg3.");
}

// Writes a map file that keeps the previous file's tile keys and legend order, so that unchanged
// tiles read the same.
bool MapText(int number, const MapRecord& m, QByteArray& out, QString* error,
             const QByteArray& previous) {
    // The title comment is the map's name.
    QString t = QStringLiteral("# %1\n").arg(m.Name.trimmed()) + QLatin1String(Written);
    auto put = [&](const char* key, const QString& v) {
        t += QLatin1String(key) + QStringLiteral(" = ") + v + QLatin1Char('\n');
    };
    // Every header key is written, even when its value is 0.
    put("number", QString::number(number));
    put("name", m.Name.trimmed());
    put("moral", m.Moral < MoralCaptions.size()
                     ? QString::fromLatin1(MoralCaptions[m.Moral].data(),
                                           static_cast<qsizetype>(MoralCaptions[m.Moral].size()))
                     : QString::number(m.Moral));
    put("music", QString::number(m.Music));
    put("up", QString::number(m.Up));
    put("down", QString::number(m.Down));
    put("left", QString::number(m.Left));
    put("right", QString::number(m.Right));
    put("boot", QStringLiteral("%1 %2 %3").arg(m.BootMap).arg(m.BootX).arg(m.BootY));
    put("shop", QString::number(m.Shop));
    put("inside", QString::number(m.Inside));
    QStringList npcs;
    // All NPC slots are written, empty ones as 0.
    for (int i = 1; i <= MapNpcCapacity; ++i)
        npcs << QString::number(m.Npcs[static_cast<std::size_t>(i)]);
    put("npcs", npcs.join(QLatin1Char(' ')));

    // Tiles keep the keys the file gave them; new tiles take free ones.
    const OldLegend old = LegendOf(previous);
    const auto& known = old.keys;
    // Built once and shared by all calls.
    static const QString spare = LegendKeys();
    qsizetype nextSpare = 0;
    // Index i of `legend` matches character i of keysUsed.
    std::vector<std::pair<TileRecord, QString>> legend; // in order of first use
    QString keysUsed, layout;
    for (int y = 0; y < MapRows; ++y) {
        for (int x = 0; x < MapColumns; ++x) {
            const TileRecord& tile = m.tile(x, y);
            auto it = std::find_if(legend.begin(), legend.end(),
                                   [&](const auto& e) { return e.first == tile; });
            if (it == legend.end()) {
                QString described;
                if (!DescribeTile(tile, described, error))
                    return false;
                const auto k = std::find_if(known.begin(), known.end(),
                                            [&](const auto& e) { return e.first == tile; });
                // The old key is reused only if no tile in this file has taken it already.
                QChar key = k != known.end() && !keysUsed.contains(k->second) ? k->second : QChar();
                // A free key: neither given to a tile here nor kept for one still to come.
                auto taken = [&](QChar c) {
                    return keysUsed.contains(c) ||
                           std::any_of(known.begin(), known.end(),
                                       [&](const auto& e) { return e.second == c; });
                };
                // nextSpare only moves forward, so each spare key is tried at most once for the
                // whole map.
                while (key.isNull() && nextSpare < spare.size())
                    if (!taken(spare[nextSpare++]))
                        key = spare[nextSpare - 1];
                if (key.isNull()) { // more than 192 tiles cannot happen, but never guess
                    if (error)
                        *error = QStringLiteral("too many different tiles");
                    return false;
                }
                keysUsed += key;
                legend.emplace_back(tile, described);
                it = legend.end() - 1;
            }
            // Each cell's character is the key of its tile's legend entry.
            layout += keysUsed[it - legend.begin()];
        }
        layout += QLatin1Char('\n');
    }
    // Legend lines in the old file's order, new tiles after them.
    std::vector<qsizetype> lines(legend.size());
    std::iota(lines.begin(), lines.end(), 0);
    // A key in the old legend ranks by its old position; a new one ranks after all old keys in
    // first-use order. For example, old order "ab" and keys "bxa" give the order a, b, x.
    const auto rank = [&](qsizetype i) {
        const auto at = old.order.indexOf(keysUsed[i]);
        return at >= 0 ? at : old.order.size() + i;
    };
    std::stable_sort(lines.begin(), lines.end(),
                     [&](qsizetype a, qsizetype b) { return rank(a) < rank(b); });
    t += QStringLiteral("\nlegend:\n");
    for (qsizetype i : lines)
        t += keysUsed[i] + QStringLiteral(" = ") + legend[static_cast<std::size_t>(i)].second +
             QLatin1Char('\n');
    t += QStringLiteral("\nlayout:\n") + layout;
    // The text is encoded as UTF-8 because keys may lie beyond ASCII.
    out = UnderOldComments(t.toUtf8(), previous);
    return true;
}

// Loads the text world from dataDir/world and applies the database's edits if there is one. It
// then writes every top-level and map text file to outDir, regenerating only the edited ones.
bool ExportWorld(const QString& dataDir, const QString& outDir, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QDir data(dataDir);
    const QDir source(data.filePath(QStringLiteral("world")));
    // A folder without world.txt is not treated as a world.
    if (!QFile::exists(source.filePath(QStringLiteral("world.txt"))))
        return fail(QStringLiteral("%1 holds no world").arg(source.path()));
    World w;
    QStringList problems;
    if (!LoadWorld(source.path(), BuiltinCatalogue(), w, problems))
        return fail(QStringLiteral("the world has mistakes:\n") + problems.join(QLatin1Char('\n')));
    EditedParts edited;
    // The database is optional; without it, every file is copied unchanged.
    const QString dbPath = data.filePath(QStringLiteral("halvora.db"));
    if (QFile::exists(dbPath)) {
        Database db;
        QString why;
        if (!db.open(dbPath, &why))
            return fail(why);
        if (!ApplyWorldEdits(db.worldEdits(), w, problems, &edited))
            return fail(QStringLiteral("the stored edits do not fit the world:\n") +
                        problems.join(QLatin1Char('\n')));
    }
    const QDir out(outDir);
    // Creates outDir and its maps folder in one step.
    if (!QDir().mkpath(out.filePath(QStringLiteral("maps"))))
        return fail(QStringLiteral("cannot create %1").arg(out.filePath(QStringLiteral("maps"))));

    // Maps a file's kind to the function that regenerates it.
    const std::map<QString, QByteArray (*)(const World&)> generated = {
        {QStringLiteral("item"), ItemsText},
        {QStringLiteral("npc"), NpcsText},
        {QStringLiteral("shop"), ShopsText},
        {QStringLiteral("spell"), SpellsText}};
    for (const QString& f : source.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QByteArray bytes;
        // Removes "s.txt"; "world.txt" gives "worl", which has no generator and is copied.
        const QString kind = f.left(f.size() - 5); // "items.txt" -> "item"
        // A file is regenerated only if a stored edit changed its kind; the old file's leading
        // comments are kept.
        if (const auto g = generated.find(kind); g != generated.end() && edited.kinds.count(kind)) {
            QFile in(source.filePath(f));
            bytes = UnderOldComments(g->second(w),
                                     in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
        } else {
            QFile in(source.filePath(f));
            if (!in.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read %1").arg(in.fileName()));
            bytes = in.readAll();
        }
        // WriteFile sets the error message itself.
        if (!WriteFile(out.filePath(f), bytes, error))
            return false;
    }
    const QDir sourceMaps(source.filePath(QStringLiteral("maps")));
    for (const QString& f : sourceMaps.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile in(sourceMaps.filePath(f));
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(in.fileName()));
        QByteArray bytes = in.readAll();
        int number = 0;
        MapRecord parsed;
        QStringList ignored;
        // Parsing is used only to learn the map's number; its problems are ignored.
        ParseMapFile(bytes, f, BuiltinCatalogue(), number, parsed, ignored);
        // A map without a stored edit is copied byte for byte.
        if (edited.maps.count(number)) {
            QString why;
            // The old bytes are kept, because `bytes` is overwritten with the new text.
            const QByteArray previous = bytes;
            if (!MapText(number, w.maps.at(number), bytes, &why, previous))
                return fail(QStringLiteral("map %1: %2").arg(number).arg(why));
        }
        if (!WriteFile(out.filePath(QStringLiteral("maps/") + f), bytes, error))
            return false;
    }
    return true;
}

} // namespace halvora::server
