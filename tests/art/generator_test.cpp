// The generator writes the same bytes on every run, and the build's copies are those bytes.
#include "art_files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace arttest;
namespace fs = std::filesystem;

namespace {

// Every file the generator writes, each compared byte for byte between two runs and with the
// program folder's copy.
const char* const Outputs[] = {"gfx/tiles.bmp",    "gfx/sprites.bmp",  "gfx/items.bmp",
                               "Music/music1.mid", "Music/music2.mid", "Music/music3.mid",
                               "Music/music4.mid", "Music/music5.mid"};

int RunGenerator(const fs::path& out) {
    // Each path is quoted so a folder with spaces reaches the generator as one argument; the
    // status from std::system is returned as is.
    const std::string cmd = std::string("\"") + HALVORA_ARTGEN + "\" \"" + HALVORA_ART_CATALOGUE +
                            "\" \"" + out.string() + "\"";
    return std::system(cmd.c_str());
}

} // namespace

TEST(ArtGenerator, TwoRunsWriteIdenticalFiles) {
    const fs::path root =
        fs::temp_directory_path() /
        ("halvora_art_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Output left by an earlier run is removed before the generator writes.
    fs::remove_all(root);
    ASSERT_EQ(RunGenerator(root / "a"), 0);
    ASSERT_EQ(RunGenerator(root / "b"), 0);
    for (const char* file : Outputs) {
        const auto a = ReadBytes((root / "a" / file).string());
        const auto b = ReadBytes((root / "b" / file).string());
        ASSERT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, b) << file;
        // This comparison catches copies in the program folder that no longer match what the
        // generator writes.
        EXPECT_EQ(a, ReadBytes(BinDir() + "/" + file)) << file << " in the program folder is stale";
    }
    fs::remove_all(root);
}

TEST(ArtGenerator, RefusesABrokenCatalogue) {
    const fs::path root = fs::temp_directory_path() / "halvora_art_bad";
    fs::create_directories(root);
    {
        std::ofstream f(root / "bad.tsv");
        // Indices 0 then 2 leave a gap in the tile numbers, which the generator must refuse with a
        // non-zero exit.
        f << "tile\t0\tnight_shade\tx\ntile\t2\tgrass\tgap in the numbers\n";
    }
    const std::string cmd = std::string("\"") + HALVORA_ARTGEN + "\" \"" +
                            (root / "bad.tsv").string() + "\" \"" + (root / "out").string() +
                            "\" 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    // A refused catalogue must leave no tile sheet behind.
    EXPECT_FALSE(fs::exists(root / "out" / "gfx" / "tiles.bmp"));
    fs::remove_all(root);
}
