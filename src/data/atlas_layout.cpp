#include "atlas_layout.h"
#include "map_file.h"
#include <QDirIterator>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <utility>

namespace halvora {
namespace {

// Directory entries looked at when listing the cache.
constexpr int AtlasScanLimit = 4096;
// Groups not reached from the current map are set side by side in rows at least this wide.
constexpr int AtlasMinStripColumns = 8;

struct Link {
    std::int16_t MapRecord::*field;
    int dc, dr;
};
constexpr std::array<Link, 4> Links = {{{&MapRecord::Up, 0, -1},
                                        {&MapRecord::Down, 0, 1},
                                        {&MapRecord::Left, -1, 0},
                                        {&MapRecord::Right, 1, 0}}};

using Cell = std::pair<int, int>; // column, row

struct Bounds {
    int minC = 0, minR = 0, maxC = -1, maxR = -1;
    int width() const { return maxC - minC + 1; }
    int height() const { return maxR - minR + 1; }
    void add(int c, int r, bool first) {
        if (first) {
            minC = maxC = c;
            minR = maxR = r;
            return;
        }
        minC = std::min(minC, c);
        maxC = std::max(maxC, c);
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
    }
};

class Builder {
public:
    Builder(const std::vector<int>& cached, const AtlasReader& read, int limit)
        : cached_(cached.begin(), cached.end()), read_(read), limit_(std::max(0, limit)) {}

    bool full() const { return int(out_.places.size()) >= limit_; }
    bool placed(int map) const { return placedMaps_.contains(map); }

    // Lays out everything `start` leads to, in cells relative to `start` at (0, 0).
    std::vector<AtlasPlace> group(int start) {
        std::vector<AtlasPlace> places;
        std::set<Cell> taken;
        std::deque<std::size_t> queue; // indices into `places` of maps to follow
        const auto place = [&](int map, Cell at) {
            places.push_back({map, at.first, at.second});
            out_.places.push_back(places.back()); // the count that bounds the work
            placedMaps_.insert(map);
            taken.insert(at);
            if (readOnce(map))
                queue.push_back(places.size() - 1);
        };
        place(start, {0, 0});
        while (!queue.empty() && !full()) {
            const AtlasPlace from = places[queue.front()];
            queue.pop_front();
            const MapRecord& rec = out_.maps.at(from.map);
            for (const Link& link : Links) {
                const int next = rec.*link.field;
                if (next < 1 || next > AtlasHighestMap || placed(next) || full())
                    continue;
                // A cell already taken (links that contradict each other) sends the map on
                // in the same direction, so it still lies the way its link points.
                Cell at{from.column + link.dc, from.row + link.dr};
                while (taken.contains(at))
                    at = {at.first + link.dc, at.second + link.dr};
                place(next, at);
            }
        }
        return places;
    }

    AtlasLayout take() { return std::move(out_); }

    // True when the map has a usable cache file; each file is read once at most.
    bool readOnce(int map) {
        if (out_.maps.contains(map))
            return true;
        if (!cached_.contains(map) || unreadable_.contains(map) || !read_)
            return false;
        if (auto rec = read_(map)) {
            out_.maps.emplace(map, std::move(*rec));
            return true;
        }
        unreadable_.insert(map);
        return false;
    }

private:
    std::set<int> cached_;
    const AtlasReader& read_;
    int limit_;
    std::set<int> placedMaps_;
    std::set<int> unreadable_;
    AtlasLayout out_;
};

Bounds BoundsOf(const std::vector<AtlasPlace>& places) {
    Bounds b;
    for (std::size_t i = 0; i < places.size(); ++i)
        b.add(places[i].column, places[i].row, i == 0);
    return b;
}

} // namespace

const AtlasPlace* AtlasLayout::find(int map) const {
    const auto it = std::find_if(places.begin(), places.end(),
                                 [map](const AtlasPlace& p) { return p.map == map; });
    return it == places.end() ? nullptr : &*it;
}

const MapRecord* AtlasLayout::record(int map) const {
    const auto it = maps.find(map);
    return it == maps.end() ? nullptr : &it->second;
}

int AtlasLayout::mapAt(int column, int row) const {
    for (const AtlasPlace& p : places)
        if (p.column == column && p.row == row)
            return p.map;
    return 0;
}

AtlasLayout LayOutAtlas(int startMap, const std::vector<int>& cached, const AtlasReader& read,
                        int limit) {
    Builder b(cached, read, limit);
    std::vector<std::vector<AtlasPlace>> groups;
    const bool hasStart = startMap >= 1 && startMap <= AtlasHighestMap;
    if (hasStart && !b.full())
        groups.push_back(b.group(startMap));
    for (int map : cached) {
        if (b.full())
            break;
        // A damaged file alone is no map to show.
        if (map >= 1 && map <= AtlasHighestMap && !b.placed(map) && b.readOnce(map))
            groups.push_back(b.group(map));
    }

    // The current map's group where it lies; the others in rows below it, left to right.
    std::vector<AtlasPlace> all;
    const bool hasMain = hasStart && !groups.empty();
    const Bounds main = hasMain ? BoundsOf(groups.front()) : Bounds{};
    const int stripWidth = std::max(main.width(), AtlasMinStripColumns);
    int column = main.minC;
    int row = hasMain ? main.maxR + 2 : 0; // one empty row between
    int lineHeight = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        int dc = 0, dr = 0;
        const Bounds gb = BoundsOf(groups[g]);
        if (!(g == 0 && hasMain)) {
            if (column > main.minC && column - main.minC + gb.width() > stripWidth) {
                row += lineHeight + 1;
                column = main.minC;
                lineHeight = 0;
            }
            dc = column - gb.minC;
            dr = row - gb.minR;
            column += gb.width() + 1;
            lineHeight = std::max(lineHeight, gb.height());
        }
        for (AtlasPlace p : groups[g]) {
            p.column += dc;
            p.row += dr;
            all.push_back(p);
        }
    }

    AtlasLayout out = b.take();
    const Bounds whole = BoundsOf(all);
    for (AtlasPlace& p : all) {
        p.column -= whole.minC;
        p.row -= whole.minR;
    }
    out.places = std::move(all);
    out.columns = out.places.empty() ? 0 : whole.width();
    out.rows = out.places.empty() ? 0 : whole.height();
    return out;
}

std::vector<int> CachedMapNumbers(const AppPaths& paths) {
    static const QRegularExpression name(QStringLiteral("^map([1-9][0-9]{0,4})\\.dat$"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::set<int> numbers;
    QDirIterator it(paths.mapsFolder(), QDir::Files | QDir::Hidden);
    for (int seen = 0; it.hasNext() && seen < AtlasScanLimit; ++seen) {
        const auto m = name.match(it.nextFileInfo().fileName());
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (n >= 1 && n <= AtlasHighestMap)
            numbers.insert(n);
    }
    return {numbers.begin(), numbers.end()};
}

AtlasLayout LayOutCachedAtlas(const AppPaths& paths, int startMap) {
    // Every number found counts: the limit falls on what is laid out, so maps near the current
    // one are never dropped for low-numbered ones elsewhere.
    const std::vector<int> cached = CachedMapNumbers(paths);
    return LayOutAtlas(startMap, cached, [&paths](int map) { return ReadMapRecord(paths, map); });
}

} // namespace halvora
