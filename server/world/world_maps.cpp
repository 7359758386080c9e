// Map files: a header of "key = value" lines, then "legend:" with one line per tile
// character ("T = ground grass, mask tree_trunk, fringe tree_crown, blocked"), then "layout:"
// with 12 rows of 16 characters.
#include "world.h"
#include "world_text.h"
#include <map>

namespace halvora::server {

namespace {

// Which part of the file the following lines belong to. Reading starts in Header, and the
// "legend:" and "layout:" marker lines switch the section wherever they appear.
enum class Section { Header, Legend, Layout };

// Reads one legend definition into a tile; false after reporting a problem.
bool ParseTileSpec(const QString& spec, int line, const ArtCatalogue& art, const ValueReader& r,
                   TileRecord& t) {
    // Parts are separated by commas, and empty pieces from doubled or trailing commas are skipped.
    // The first word of a part, lower-cased, chooses what it sets, and the words after it are its
    // arguments.
    for (const QString& rawPart : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList w = rawPart.simplified().split(QLatin1Char(' '));
        const QString word = w[0].toLower();
        // Wraps the part's arguments in a TextEntry keyed by the part word, so numbers() reports
        // e.g. "warp needs 3 numbers from 0 to 1000" against the legend line.
        auto args = [&](int count, int lo, int hi) -> std::optional<std::vector<int>> {
            TextEntry e{word, w.mid(1).join(QLatin1Char(' ')), line};
            return r.numbers(e, count, lo, hi);
        };
        // A layer part takes exactly one tile name: "ground grass" splits into ["ground",
        // "grass"], and the catalogue index of "grass" is stored in the field as int16.
        auto layer = [&](std::int16_t& field) {
            if (w.size() != 2) {
                r.error(line, QStringLiteral("%1 needs one tile name").arg(word));
                return false;
            }
            const auto i = art.index(ArtKind::Tile, w[1]);
            if (!i) {
                r.error(line, QStringLiteral("tile '%1' is not in the art catalogue").arg(w[1]));
                return false;
            }
            field = static_cast<std::int16_t>(*i);
            return true;
        };
        // A tile carries at most one attribute, so a second one is refused even if it is the same
        // kind; this relies on the tile arriving with Attribute == TileNone. The arguments fill
        // Arg1, Arg2 and Arg3 in order, so "warp 5 3 7" gives Arg1 = 5, Arg2 = 3 and Arg3 = 7,
        // while two-number attributes leave Arg3 untouched.
        auto attribute = [&](TileAttribute a, int count, int lo, int hi) {
            if (t.Attribute != TileNone) {
                r.error(line, QStringLiteral("a tile has one attribute only"));
                return false;
            }
            const auto v = args(count, lo, hi);
            if (!v)
                return false;
            t.Attribute = a;
            std::int16_t* argsOut[] = {&t.Arg1, &t.Arg2, &t.Arg3};
            for (int i = 0; i < count; ++i)
                *argsOut[i] = static_cast<std::int16_t>((*v)[static_cast<std::size_t>(i)]);
            return true;
        };
        // ok stays false for an unknown word, so after that error the loop below stops at that
        // part.
        bool ok = false;
        if (word == QLatin1String("ground"))
            ok = layer(t.Ground);
        else if (word == QLatin1String("mask"))
            ok = layer(t.Mask);
        else if (word == QLatin1String("anim"))
            ok = layer(t.Anim);
        else if (word == QLatin1String("fringe"))
            ok = layer(t.Fringe);
        else if (word == QLatin1String("blocked"))
            ok = attribute(TileBlocked, 0, 0, 0);
        else if (word == QLatin1String("warp"))
            ok = attribute(TileWarp, 3, 0, 1000);
        else if (word == QLatin1String("item"))
            ok = attribute(TileItem, 2, 1, 32767);
        else if (word == QLatin1String("npc_avoid"))
            ok = attribute(TileNpcAvoid, 0, 0, 0);
        else if (word == QLatin1String("key"))
            ok = attribute(TileKey, 2, 0, 1000);
        else if (word == QLatin1String("key_open"))
            ok = attribute(TileKeyOpen, 2, 0, 15);
        else if (word == QLatin1String("heal"))
            ok = attribute(TileHeal, 0, 0, 0);
        else if (word == QLatin1String("kill"))
            ok = attribute(TileKill, 0, 0, 0);
        else
            r.error(line, QStringLiteral("unknown tile part '%1'").arg(word));
        // The first bad part ends the spec. Parts set before it may already be in t, but the
        // caller stores t only on success.
        if (!ok)
            return false;
    }
    return true;
}

// Applies one header line to number or m. A bad value is reported by the reader and leaves the
// field unchanged, yet still returns true; only an unknown key returns false.
bool ReadHeader(const TextEntry& e, const ValueReader& r, int& number, MapRecord& m) {
    // Neighbouring map numbers for up/down/left/right, accepted from 0 to 1000.
    auto side = [&](std::int16_t& f) {
        if (auto v = r.number(e, 0, 1000))
            f = static_cast<std::int16_t>(*v);
    };
    if (e.key == QLatin1String("number")) {
        if (auto v = r.number(e, 1, 1000))
            number = *v;
    } else if (e.key == QLatin1String("name")) {
        if (auto t = r.text(e, NameLength))
            m.Name.assign(*t);
    } else if (e.key == QLatin1String("moral")) {
        if (auto v = r.caption(e, MoralCaptions))
            m.Moral = static_cast<std::uint8_t>(*v);
    } else if (e.key == QLatin1String("music")) {
        if (auto v = r.number(e, 0, 255))
            m.Music = static_cast<std::uint8_t>(*v);
    } else if (e.key == QLatin1String("up"))
        side(m.Up);
    else if (e.key == QLatin1String("down"))
        side(m.Down);
    else if (e.key == QLatin1String("left"))
        side(m.Left);
    else if (e.key == QLatin1String("right"))
        side(m.Right);
    else if (e.key == QLatin1String("boot")) {
        // Takes the map, x and y. x and y are accepted up to 1000 and then clamped onto the grid,
        // so "boot 4 20 5" stores BootX = MapColumns - 1.
        if (auto v = r.numbers(e, 3, 0, 1000)) {
            m.BootMap = static_cast<std::int16_t>((*v)[0]);
            m.BootX = static_cast<std::uint8_t>(std::min((*v)[1], MapColumns - 1));
            m.BootY = static_cast<std::uint8_t>(std::min((*v)[2], MapRows - 1));
        }
    } else if (e.key == QLatin1String("shop")) {
        if (auto v = r.number(e, 0, ShopCapacity))
            m.Shop = static_cast<std::uint8_t>(*v);
    } else if (e.key == QLatin1String("inside")) {
        if (auto v = r.number(e, 0, 1))
            m.Inside = static_cast<std::uint8_t>(*v);
    } else if (e.key == QLatin1String("npcs")) {
        // Takes exactly MapNpcCapacity numbers, stored from Npcs[1] upward; this line never writes
        // Npcs[0].
        if (auto v = r.numbers(e, MapNpcCapacity, 0, NpcCapacity))
            for (int i = 0; i < MapNpcCapacity; ++i)
                m.Npcs[static_cast<std::size_t>(i + 1)] =
                    static_cast<std::int16_t>((*v)[static_cast<std::size_t>(i)]);
    } else {
        r.error(e.line, QStringLiteral("unknown key '%1'").arg(e.key));
        return false;
    }
    return true;
}

} // namespace

// Resets m and number, then reads the file line by line and appends problems to errors. Success
// means no new errors were added, so entries already in the list do not count against this file.
bool ParseMapFile(const QByteArray& bytes, const QString& fileName, const ArtCatalogue& art,
                  int& number, MapRecord& m, QStringList& errors) {
    const auto before = errors.size();
    const ValueReader r(fileName, errors);
    m = MapRecord();
    number = 0;
    std::map<QChar, TileRecord> legend;
    int row = 0;
    Section section = Section::Header;
    // A '\r' left by CRLF line ends counts as space and is chopped below.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        // Only trailing whitespace is removed, so leading spaces in a layout row still count
        // toward its width.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Inside the layout a '#' line is treated as a row. '#' lines never reach the legend, so
        // such a row fails as "not in the legend".
        if (section != Section::Layout &&
            (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))))
            continue;
        if (trimmed == QLatin1String("legend:")) {
            section = Section::Legend;
            continue;
        }
        if (trimmed == QLatin1String("layout:")) {
            section = Section::Layout;
            continue;
        }
        if (section == Section::Header) {
            const auto eq = trimmed.indexOf(QLatin1Char('='));
            // eq <= 0 covers both a missing '=' and an empty key.
            if (eq <= 0) {
                r.error(lineNo, QStringLiteral("expected key = value"));
                continue;
            }
            ReadHeader(
                {trimmed.left(eq).trimmed().toLower(), trimmed.mid(eq + 1).trimmed(), lineNo}, r,
                number, m);
        } else if (section == Section::Legend) {
            // A legend line must have one non-space character, a space, and then '=' after any
            // further spaces; "T = ground grass" passes, "TT = ..." and "T= ..." do not.
            if (trimmed.size() < 3 || trimmed[1] != QLatin1Char(' ') || trimmed[0].isSpace() ||
                trimmed.mid(1).trimmed().front() != QLatin1Char('=')) {
                r.error(lineNo, QStringLiteral("expected 'C = tile parts'"));
                continue;
            }
            TileRecord t;
            // The spec is everything after the first '='. A tile is kept only if it parses, and a
            // repeated character keeps its first definition.
            if (ParseTileSpec(trimmed.mid(trimmed.indexOf(QLatin1Char('=')) + 1), lineNo, art, r,
                              t) &&
                !legend.emplace(trimmed[0], t).second)
                r.error(lineNo, QStringLiteral("'%1' is defined twice").arg(trimmed[0]));
        } else {
            if (trimmed.isEmpty())
                continue;
            // Rows past MapRows are reported once and reading stops, so any later lines, markers
            // included, are ignored.
            if (row >= MapRows) {
                r.error(lineNo, QStringLiteral("more than %1 rows").arg(MapRows));
                break;
            }
            // A row of the wrong width still advances row, so the rows after it keep their
            // positions and no second row-count error follows.
            if (line.size() != MapColumns) {
                r.error(lineNo,
                        QStringLiteral("a row needs exactly %1 characters").arg(MapColumns));
                ++row;
                continue;
            }
            // The first character missing from the legend ends that row. Cells before it are
            // already written, and the rest keep the defaults from MapRecord().
            for (int x = 0; x < MapColumns; ++x) {
                const auto it = legend.find(line[x]);
                if (it == legend.end()) {
                    r.error(lineNo, QStringLiteral("'%1' is not in the legend").arg(line[x]));
                    break;
                }
                m.tile(x, row) = it->second;
            }
            ++row;
        }
    }
    // number stays 0 unless a "number" line held a value in 1..1000.
    if (number == 0)
        r.error(1, QStringLiteral("the map has no number"));
    // The row-count and name checks run only when nothing else was reported, which avoids
    // follow-on errors from an earlier problem.
    if (row != MapRows && errors.size() == before)
        r.error(lines.size(), QStringLiteral("the layout needs %1 rows").arg(MapRows));
    if (m.Name.isBlank() && errors.size() == before)
        r.error(1, QStringLiteral("the map has no name"));
    // The revision comes from the raw bytes and is set even when parsing fails.
    m.Revision = RevisionOf(bytes);
    return errors.size() == before;
}

} // namespace halvora::server
