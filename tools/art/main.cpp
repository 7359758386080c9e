// Writes the game's picture sheets and background tunes:
//   halvora_artgen <catalogue.tsv> <program folder> [<icon folder>]
// gives <program folder>/gfx/{tiles,sprites,items}.bmp and <program folder>/Music/music1..5.mid,
// and the program's icon as <icon folder>/halvora-{32,64,128,256}.png, byte for byte the same
// on every run.
#include "catalogue.h"
#include "music.h"
#include "png.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

using namespace art;

constexpr int TileColumns = 7;
constexpr int MinTileRows = 40;
constexpr int SpriteColumns = 12;

// Compares both ways: every catalogue entry of this kind must have a drawer and every drawer must
// be listed. All mismatches are reported before the result is returned.
bool Check(const std::vector<Entry>& entries, const std::string& kind,
           const std::set<std::string>& drawn) {
    bool ok = true;
    std::set<std::string> listed;
    for (const auto& e : entries) {
        if (e.kind != kind) {
            continue;
        }
        listed.insert(e.name);
        if (!drawn.contains(e.name)) {
            std::fprintf(stderr, "no drawer for %s %s\n", kind.c_str(), e.name.c_str());
            ok = false;
        }
    }
    for (const auto& name : drawn) {
        if (!listed.contains(name)) {
            std::fprintf(stderr, "drawer %s %s is not in the catalogue\n", kind.c_str(),
                         name.c_str());
            ok = false;
        }
    }
    return ok;
}

// Collects a map's keys into a sorted set for Check.
template <class Map> std::set<std::string> Keys(const Map& m) {
    std::set<std::string> keys;
    for (const auto& [k, v] : m) {
        keys.insert(k);
    }
    return keys;
}

// Counts catalogue entries of one kind; it sizes the sheets below.
int Count(const std::vector<Entry>& entries, const std::string& kind) {
    int n = 0;
    for (const auto& e : entries) {
        n += e.kind == kind ? 1 : 0;
    }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 is for wrong usage, 1 for every later failure.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <catalogue.tsv> <program folder> [<icon folder>]\n",
                     argv[0]);
        return 2;
    }
    std::vector<Entry> entries;
    std::string error;
    if (!ReadCatalogue(argv[1], entries, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Drawers d;
    AddGroundTiles(d);
    AddEdgeTiles(d);
    AddBuildingTiles(d);
    AddNatureTiles(d);
    AddObjectTiles(d);
    AddDungeonTiles(d);
    AddShoreTiles(d);
    AddCliffTiles(d);
    AddPeopleSprites(d);
    AddCreatureSprites(d);
    AddGearItems(d);
    AddOtherItems(d);
    // The checks short-circuit, so once tiles fail, sprite and item mismatches are not reported on
    // that run.
    if (!Check(entries, "tile", Keys(d.tiles)) || !Check(entries, "sprite", Keys(d.sprites)) ||
        !Check(entries, "item", Keys(d.items))) {
        return 1;
    }

    // Rows are the tile count divided by 7 rounded up, but never fewer than 40. Example: 300 tiles
    // give (300 + 6) / 7 = 43 rows.
    const int tileRows =
        std::max(MinTileRows, (Count(entries, "tile") + TileColumns - 1) / TileColumns);
    Image tiles(TileColumns * CellSize, tileRows * CellSize);
    Image sprites(SpriteColumns * CellSize, Count(entries, "sprite") * CellSize);
    Image items(CellSize, Count(entries, "item") * CellSize);
    for (const auto& e : entries) {
        if (e.kind == "tile") {
            // Tiles are placed row by row by catalogue index: index 9 lands in column 2, row 1.
            Cell cell(tiles, e.index % TileColumns * CellSize, e.index / TileColumns * CellSize);
            d.tiles.at(e.name)(cell);
        } else if (e.kind == "item") {
            Cell cell(items, 0, e.index * CellSize);
            d.items.at(e.name)(cell);
        } else {
            for (int dir = Up; dir <= Right; ++dir) {
                for (int frame = Standing; frame <= Attacking; ++frame) {
                    Cell cell(sprites, (dir * 3 + frame) * CellSize, e.index * CellSize);
                    // Right-facing frames come from drawing Left on a fresh layer and copying it
                    // with blit's second argument set, so drawers are never called with Right.
                    if (dir == Right) {
                        Layer left;
                        d.sprites.at(e.name)(left.cell(), Left, static_cast<Frame>(frame));
                        cell.blit(left.cell(), true);
                    } else {
                        d.sprites.at(e.name)(cell, static_cast<Dir>(dir),
                                             static_cast<Frame>(frame));
                    }
                }
            }
        }
    }

    namespace fs = std::filesystem;
    const fs::path root = argv[2];
    // Directory errors are collected in ec and ignored; a folder that cannot be made shows up as a
    // failed WriteFile.
    std::error_code ec;
    fs::create_directories(root / "gfx", ec);
    fs::create_directories(root / "Music", ec);
    // These writes short-circuit, so a failed tiles write skips sprites and items.
    bool ok = WriteFile((root / "gfx" / "tiles.bmp").string(), tiles.toBmp()) &&
              WriteFile((root / "gfx" / "sprites.bmp").string(), sprites.toBmp()) &&
              WriteFile((root / "gfx" / "items.bmp").string(), items.toBmp());
    const auto tunes = ComposeMusic();
    for (std::size_t i = 0; i < tunes.size(); ++i) {
        const auto name = "music" + std::to_string(i + 1) + ".mid";
        // Placing ok last keeps each tune written even after an earlier failure.
        ok = WriteFile((root / "Music" / name).string(), tunes[i]) && ok;
    }
    if (argc == 4) {
        // The icon: the first sprite (the male warrior) standing, facing the viewer.
        Image icon(CellSize, CellSize);
        for (int y = 0; y < CellSize; ++y) {
            for (int x = 0; x < CellSize; ++x) {
                // Copies cell (Down * 3 + Standing) of sprite row 0.
                icon.set(x, y, sprites.get((Down * 3 + Standing) * CellSize + x, y));
            }
        }
        fs::create_directories(argv[3], ec);
        // Scales 1, 2, 4 and 8 name the files by their pixel size, scale times CellSize.
        for (int scale : {1, 2, 4, 8}) {
            const auto name = "halvora-" + std::to_string(scale * CellSize) + ".png";
            ok = WriteFile((fs::path(argv[3]) / name).string(), ToPng(icon, scale)) && ok;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
