/*
 * Checks how AppPaths maps program-relative names onto real folders: matching with either
 * separator and any letter case, the preference for an exact spelling, creating the maps folder
 * only when none exists, and the split between portable and installed layouts. Each test builds
 * its own temporary folder tree with Touch and mkdir before it constructs AppPaths.
 */
#include "data/app_paths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;

namespace {

// Creates an empty file and fails the test when it cannot be opened for writing.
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
    // Doubled backslashes still resolve, while a parent reference, an empty name and a folder do
    // not.
    for (const auto& c : cases)
        EXPECT_EQ(paths.AppFileExists(QString::fromLatin1(c.name)), c.exists) << c.name;
}

TEST(AppPaths, ExactSpellingWinsOverOtherCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("MAPS"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("maps"));
    const AppPaths paths(dir.path());
    // MAPS and maps both exist, and the lower-case spelling is chosen.
    EXPECT_EQ(paths.mapsFolder(), dir.path() + "/maps");
}

TEST(AppPaths, EnsureMapsFolderCreatesLowerCaseOnlyWhenNoneExists) {
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    // A plain file named MAPS does not count as the folder, so EnsureMapsFolder creates maps
    // beside it.
    Touch(dir.path() + "/MAPS"); // a file of that name is not the folder
    ASSERT_TRUE(paths.EnsureMapsFolder());
    EXPECT_TRUE(QFileInfo(dir.path() + "/maps").isDir());
    EXPECT_EQ(paths.mapsFolder(), dir.path() + "/maps");
    EXPECT_TRUE(paths.EnsureMapsFolder()); // again: nothing to do

    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("Maps"));
    const AppPaths existing(other.path());
    ASSERT_TRUE(existing.EnsureMapsFolder());
    // An existing Maps folder is reused, so no second folder appears.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Maps"});
    EXPECT_EQ(existing.mapsFolder(), other.path() + "/Maps");
}

TEST(AppPaths, DefaultIsTheExecutableFolder) {
    // A default AppPaths must name the folder that holds the tests_data file.
    EXPECT_TRUE(QFileInfo(AppPaths().programFolder() + "/tests_data").isFile());
}

TEST(AppPaths, PortableOrInstalled) {
    QTemporaryDir root;
    const QDir r(root.path());
    ASSERT_TRUE(r.mkpath("portable/GFX") && r.mkpath("prefix/bin") &&
                r.mkpath("prefix/share/halvora/gfx") && r.mkpath("prefix/share/halvora/Music"));
    Touch(r.filePath("prefix/share/halvora/gfx/tiles.bmp"));
    const QString user = r.filePath("home/halvora");

    // A writable executable folder is portable: the user folder is that folder, and the given user
    // path is never created.
    const AppPaths portable = AppPaths::ForExecutable(r.filePath("portable"), true, user);
    EXPECT_TRUE(portable.isPortable());
    EXPECT_EQ(portable.userFolder(), r.filePath("portable"));
    EXPECT_EQ(portable.resolve("config.ini"), r.filePath("portable/config.ini"));
    EXPECT_FALSE(QDir(user).exists());

    struct Case {
        const char* what;
        QString exe;
        bool writable;
        QString data;
    };
    // Neither case is portable: the bin folder finds its data under share/halvora beside it, and
    // the read-only folder keeps its own files as data.
    const Case cases[] = {
        {"installed", r.filePath("prefix/bin"), true, r.filePath("prefix/share/halvora")},
        {"portable but read-only", r.filePath("portable"), false, r.filePath("portable")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AppPaths p = AppPaths::ForExecutable(c.exe, c.writable, user);
        EXPECT_FALSE(p.isPortable());
        EXPECT_EQ(p.dataFolder(), c.data);
        EXPECT_EQ(p.userFolder(), user);
        EXPECT_TRUE(QDir(user).exists());
        // The program's own files from the data folder, the user's files in the user folder.
        EXPECT_TRUE(p.resolve("gfx\\tiles.bmp").startsWith(c.data + "/"));
        EXPECT_TRUE(p.resolve("music/music1.mid").startsWith(c.data + "/"));
        // config.ini and the maps folder resolve into the user folder, which ForExecutable has
        // created.
        EXPECT_EQ(p.resolve("config.ini"), user + "/config.ini");
        EXPECT_EQ(p.resolve("maps\\map3.dat"), user + "/maps/map3.dat");
        ASSERT_TRUE(p.EnsureMapsFolder());
        EXPECT_TRUE(QDir(user + "/maps").exists());
    }
    // For the installed layout AppFileExists looks in the data folder, where tiles.bmp was
    // written.
    EXPECT_TRUE(AppPaths::ForExecutable(r.filePath("prefix/bin"), true, user)
                    .AppFileExists("gfx/tiles.bmp"));
}
