#include "data/app_paths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;

namespace {

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(AppPaths, FileExistsAcceptsEitherSeparatorAndAnyCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Gfx"));
    Touch(dir.path() + "/config.ini");
    Touch(dir.path() + "/Gfx/Tiles.bmp");
    const AppPaths paths(dir.path());

    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        {"config.ini", true},
        {"CONFIG.INI", true},
        {"gfx\\tiles.bmp", true},
        {"gfx/tiles.bmp", true},
        {"GFX\\\\TILES.BMP", true},
        {"gfx\\items.bmp", false},
        {"gfx", false}, // a folder is not a file
        {"..\\config.ini", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths.AppFileExists(QString::fromLatin1(c.name)), c.exists) << c.name;
}

TEST(AppPaths, ExactSpellingWinsOverOtherCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("MAPS"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("maps"));
    const AppPaths paths(dir.path());
    EXPECT_EQ(paths.mapsFolder(), dir.path() + "/maps");
}

TEST(AppPaths, EnsureMapsFolderCreatesLowerCaseOnlyWhenNoneExists) {
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    Touch(dir.path() + "/MAPS"); // a file of that name is not the folder
    ASSERT_TRUE(paths.EnsureMapsFolder());
    EXPECT_TRUE(QFileInfo(dir.path() + "/maps").isDir());
    EXPECT_EQ(paths.mapsFolder(), dir.path() + "/maps");
    EXPECT_TRUE(paths.EnsureMapsFolder()); // again: nothing to do

    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("Maps"));
    const AppPaths existing(other.path());
    ASSERT_TRUE(existing.EnsureMapsFolder());
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Maps"});
    EXPECT_EQ(existing.mapsFolder(), other.path() + "/Maps");
}

TEST(AppPaths, DefaultIsTheExecutableFolder) {
    EXPECT_TRUE(QFileInfo(AppPaths().programFolder() + "/tests_data").isFile());
}
