// [SOUND] of config.ini as the player takes it.
#include "sound/music_settings.h"
#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// Empty or non-numeric text gives the default of 70. A leading number is kept even with "%" after
// it, and spaces are trimmed. Results are held to 0 to 100, so a number too large for any integer
// type still gives 100.
TEST(MusicSettings, VolumeIsTheLeadingNumberWithinRange) {
    const std::pair<const char*, int> cases[] = {
        {"", 70},     {"55", 55},   {" 100 ", 100},
        {"120", 100}, {"-3", 0},    {"0", 0},
        {"40%", 40},  {"loud", 70}, {"99999999999999999999", 100},
    };
    for (const auto& [text, volume] : cases)
        EXPECT_EQ(ParseMusicVolume(QString::fromLatin1(text)), volume) << text;
}

TEST(MusicSettings, ReadFromTheSoundSection) {
    const QMap<QString, QString> ini = {
        {"SOUND/VOLUME", "35"},
        {"SOUND/SOUNDFONT", "fonts/my.sf2"},
        {"SOUND/DRIVER", "file"},
        {"SOUND/FILE", "out.wav"},
    };
    // The lookup joins section and key with '/'. The second argument is the folder that relative
    // SOUNDFONT and FILE values are resolved against.
    const MusicSettings s = ReadMusicSettings(
        [&](const QString& section, const QString& key) { return ini.value(section + '/' + key); },
        QStringLiteral("/games/halvora"));
    EXPECT_EQ(s.volume, 35);
    ASSERT_FALSE(s.soundFonts.isEmpty());
    EXPECT_EQ(s.soundFonts.front(), QStringLiteral("/games/halvora/fonts/my.sf2"));
    // The configured SoundFont comes first, followed by the usual list.
    EXPECT_EQ(s.soundFonts.mid(1), UsualSoundFonts()); // then the usual places
    EXPECT_EQ(s.driver, QStringLiteral("file"));
    EXPECT_EQ(s.outputFile, QStringLiteral("/games/halvora/out.wav"));
}

TEST(MusicSettings, DefaultsWithoutASection) {
    // A lookup that returns empty for every key yields the defaults: volume 70, an empty driver
    // and music.wav under the folder.
    const MusicSettings s = ReadMusicSettings(
        [](const QString&, const QString&) { return QString(); }, QStringLiteral("/games/halvora"));
    EXPECT_EQ(s.volume, 70);
    EXPECT_EQ(s.soundFonts, UsualSoundFonts());
    EXPECT_TRUE(s.driver.isEmpty());
    EXPECT_EQ(s.outputFile, QStringLiteral("/games/halvora/music.wav"));
    EXPECT_TRUE(UsualSoundFonts().contains(QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")));
}

} // namespace
} // namespace halvora
