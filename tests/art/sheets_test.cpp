// The picture sheets: geometry, the transparency rules and a filled cell for every catalogue entry.
#include "art_files.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace arttest;

namespace {

// Counts the catalogue entries of one kind, to size the sheets' minimum row counts.
int Count(const std::vector<CatalogueEntry>& cat, const std::string& kind) {
    int n = 0;
    for (const auto& e : cat) {
        n += e.kind == kind ? 1 : 0;
    }
    return n;
}

// Counts the non-black pixels of the 32 by 32 cell whose top-left corner is at left, top; black
// counts as clear, so 1024 means fully opaque.
int Opaque(const Bmp& b, int left, int top) {
    int n = 0;
    for (int y = top; y < top + 32; ++y) {
        for (int x = left; x < left + 32; ++x) {
            n += b.at(x, y).black() ? 0 : 1;
        }
    }
    return n;
}

// True only when the two 32 by 32 cells match pixel for pixel.
bool SameCell(const Bmp& b, int l1, int t1, int l2, int t2) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgb p = b.at(l1 + x, t1 + y), q = b.at(l2 + x, t2 + y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST(ArtCatalogue, EntriesAreNumberedAndNamedOncePerKind) {
    const auto cat = LoadCatalogue();
    ASSERT_FALSE(cat.empty());
    std::map<std::string, int> next;
    std::map<std::string, std::set<std::string>> names;
    const std::regex snake("[a-z][a-z0-9_]*");
    for (const auto& e : cat) {
        ASSERT_TRUE(e.kind == "tile" || e.kind == "sprite" || e.kind == "item") << e.name;
        // next starts at 0 for each kind, so the indices must run 0, 1, 2 and so on in file order,
        // without gaps.
        EXPECT_EQ(e.index, next[e.kind]++) << e.name;
        EXPECT_TRUE(std::regex_match(e.name, snake)) << e.name;
        EXPECT_TRUE(names[e.kind].insert(e.name).second) << "duplicate " << e.name;
        EXPECT_FALSE(e.description.empty()) << e.name;
    }
    // After the loop next holds each kind's count.
    EXPECT_GE(next["sprite"], 24);
    EXPECT_GE(next["item"], 60);
}

TEST(ArtSheets, GeometryIs24BitBottomUpWithCellsOf32) {
    const auto cat = LoadCatalogue();
    struct Case {
        const char* file;
        int width, minRows;
    };
    // Tiles sit seven to a 224-pixel row, sprites take a 384-pixel row of twelve cells each and
    // items one cell per row, so a sheet needs at least one row per sprite or item.
    const Case cases[] = {{"tiles.bmp", 224, 40},
                          {"sprites.bmp", 384, std::max(24, Count(cat, "sprite"))},
                          {"items.bmp", 32, std::max(60, Count(cat, "item"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bmp b = LoadBmp(BinDir() + "/gfx/" + c.file);
        ASSERT_TRUE(b.valid);
        EXPECT_EQ(b.width, c.width);
        // A positive height in a BMP header means the rows are stored bottom-up, which Bmp::at
        // assumes.
        EXPECT_GT(b.height, 0) << "rows must run bottom-up";
        EXPECT_EQ(b.height % 32, 0);
        EXPECT_GE(b.height / 32, c.minRows);
        EXPECT_EQ(b.bits, 24);
        EXPECT_EQ(b.compression, 0);
        const std::size_t stride = (static_cast<std::size_t>(b.width) * 3 + 3) / 4 * 4;
        // 54 is the 14-byte file header plus the 40-byte info header, with no palette for 24-bit
        // pixels.
        EXPECT_EQ(b.pixelOffset, 54u);
        EXPECT_EQ(b.fileSize, b.bytes.size());
        // For width 224 and 40 rows of cells the height is 1280, so the file is 54 + 672 * 1280 =
        // 860214 bytes.
        EXPECT_EQ(b.bytes.size(), 54 + stride * static_cast<std::size_t>(b.height));
    }
    const Bmp tiles = LoadBmp(BinDir() + "/gfx/tiles.bmp");
    // Seven tiles to a row: 40 rows hold up to 280 tiles.
    EXPECT_GE(tiles.height / 32 * 7, Count(cat, "tile"));
}

TEST(ArtSheets, NightCellIsDarkPixelsOverTransparentBlack) {
    const Bmp b = LoadBmp(BinDir() + "/gfx/tiles.bmp");
    ASSERT_TRUE(b.valid);
    int dark = 0, clear = 0;
    // The night cell is tile 0, the top-left cell of the tile sheet.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgb p = b.at(x, y);
            if (p.black()) {
                ++clear;
            } else {
                ++dark;
                // Every non-black pixel must stay below 48 in each channel.
                EXPECT_LT(std::max({p.r, p.g, p.b}), 48) << x << "," << y;
            }
        }
    }
    // Enough of each that a keyed copy darkens what lies below and still lets it show.
    EXPECT_GE(dark, 1024 / 4);
    // 1024 / 4 is 256 pixels each, a quarter of the cell.
    EXPECT_GE(clear, 1024 / 4);
}

TEST(ArtSheets, GroundCellsAreFullyOpaque) {
    const Bmp b = LoadBmp(BinDir() + "/gfx/tiles.bmp");
    ASSERT_TRUE(b.valid);
    int grounds = 0;
    for (const auto& e : LoadCatalogue()) {
        // Only tiles whose description contains "(ground)" must be fully opaque.
        if (e.kind != "tile" || e.description.find("(ground)") == std::string::npos) {
            continue;
        }
        ++grounds;
        // Tile index i sits at column i % 7 and row i / 7: index 23 is at x 64, y 96.
        EXPECT_EQ(Opaque(b, e.index % 7 * 32, e.index / 7 * 32), 32 * 32) << e.name;
    }
    EXPECT_GE(grounds, 20);
}

TEST(ArtSheets, EveryCataloguedPictureIsDrawn) {
    const Bmp tiles = LoadBmp(BinDir() + "/gfx/tiles.bmp");
    const Bmp items = LoadBmp(BinDir() + "/gfx/items.bmp");
    ASSERT_TRUE(tiles.valid && items.valid);
    for (const auto& e : LoadCatalogue()) {
        // Tile 0, the night cell, is exempt; every other tile and every item needs more than 20
        // drawn pixels.
        if (e.kind == "tile" && e.index > 0) {
            EXPECT_GT(Opaque(tiles, e.index % 7 * 32, e.index / 7 * 32), 20) << e.name;
        } else if (e.kind == "item") {
            // Items are stacked one per row in a single 32-pixel column.
            EXPECT_GT(Opaque(items, 0, e.index * 32), 20) << e.name;
        }
    }
}

TEST(ArtSheets, SpritesStepAndSwingInEveryDirection) {
    const Bmp b = LoadBmp(BinDir() + "/gfx/sprites.bmp");
    ASSERT_TRUE(b.valid);
    for (const auto& e : LoadCatalogue()) {
        if (e.kind != "sprite") {
            continue;
        }
        const int top = e.index * 32;
        for (int dir = 0; dir < 4; ++dir) {
            // Each direction takes three cells for standing, walking and attacking: direction 2
            // starts at x 192, walks at 224 and attacks at 256.
            const int stand = dir * 3 * 32, walk = stand + 32, attack = stand + 64;
            EXPECT_GT(Opaque(b, stand, top), 40) << e.name << " dir " << dir;
            EXPECT_FALSE(SameCell(b, stand, top, walk, top))
                << e.name << " does not step, dir " << dir;
            EXPECT_FALSE(SameCell(b, stand, top, attack, top))
                << e.name << " does not swing, dir " << dir;
        }
        // Facing right is facing left seen in a mirror.
        for (int f = 0; f < 3; ++f) {
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // Cells 6 to 8 are compared with cells 9 to 11, column x against column 31 - x
                    // of the same row.
                    const Rgb l = b.at((6 + f) * 32 + x, top + y),
                              r = b.at((9 + f) * 32 + 31 - x, top + y);
                    ASSERT_TRUE(l.r == r.r && l.g == r.g && l.b == r.b) << e.name;
                }
            }
        }
    }
}

TEST(ArtSheets, OverlaysLeaveTheGroundShowing) {
    const Bmp b = LoadBmp(BinDir() + "/gfx/tiles.bmp");
    ASSERT_TRUE(b.valid);
    // Shore and path tiles are picked by name, besides any tile whose description holds "(mask".
    const std::regex shore("(water|lava|swamp)_(edge|corner|nook)_[nsew]+(_anim)?|path_.*");
    int overlays = 0;
    for (const auto& e : LoadCatalogue()) {
        if (e.kind != "tile" || (e.description.find("(mask") == std::string::npos &&
                                 !std::regex_match(e.name, shore))) {
            continue;
        }
        ++overlays;
        // At least 61 of an overlay's 1024 pixels must be black so the ground beneath shows
        // through.
        EXPECT_LT(Opaque(b, e.index % 7 * 32, e.index / 7 * 32), 32 * 32 - 60) << e.name;
    }
    EXPECT_GE(overlays, 100);
}

// A shore's liquid continues the full liquid cell beside it, and a plateau's grass the grass.
TEST(ArtSheets, ShoresAndPlateausJoinTheirNeighboursWithoutASeam) {
    const Bmp b = LoadBmp(BinDir() + "/gfx/tiles.bmp");
    ASSERT_TRUE(b.valid);
    std::map<std::string, int> at;
    for (const auto& e : LoadCatalogue()) {
        if (e.kind == "tile") {
            at[e.name] = e.index;
        }
    }
    struct Case {
        const char *cell, *neighbour;
        int row, from, to; // the row of the shared border, columns from..to
    };
    // water_corner_nw is checked only along columns 12 to 31 of its top row.
    const Case cases[] = {{"water_edge_n", "shallow_water", 0, 0, 31},
                          {"water_edge_n_anim", "shallow_water_anim", 0, 0, 31},
                          {"water_edge_s", "shallow_water", 31, 0, 31},
                          {"lava_edge_n", "lava", 0, 0, 31},
                          {"swamp_edge_s_anim", "swamp_water_anim", 31, 0, 31},
                          {"water_corner_nw", "shallow_water", 0, 12, 31},
                          {"cliff_top_s", "grass", 0, 0, 31},
                          {"cliff_rim_n", "grass", 31, 0, 31}};
    for (const auto& c : cases) {
        ASSERT_TRUE(at.contains(c.cell) && at.contains(c.neighbour)) << c.cell;
        const int i = at[c.cell], j = at[c.neighbour];
        for (int x = c.from; x <= c.to; ++x) {
            // Both cells are sampled on the same row and columns, one position inside each cell.
            const Rgb p = b.at(i % 7 * 32 + x, i / 7 * 32 + c.row);
            const Rgb q = b.at(j % 7 * 32 + x, j / 7 * 32 + c.row);
            EXPECT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << c.cell << " at x " << x;
        }
    }
}
