/*
 * Turns the [SOUND] section of the config into MusicSettings. ReadMusicSettings reads each key
 * through the supplied reader and parses VOLUME with ParseMusicVolume. It puts a configured
 * SoundFont ahead of the candidates from UsualSoundFonts and resolves relative paths against the
 * program folder with InFolder. UsualSoundFonts builds its candidates from the standard data
 * folders, two fixed system prefixes and FluidSynth's own default-soundfont setting.
 */
#include "music_settings.h"
#include "music.h"
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <fluidsynth.h>

namespace halvora {

namespace {

// Debian and Ubuntu (fluid-soundfont-gm, the default-GM alternative, TiMidity's sf3 and
// TimGM6mb), then Fedora, Arch and the BSDs.
constexpr std::array<const char*, 8> SoundFontNames = {
    "sounds/sf2/FluidR3_GM.sf2", "sounds/sf2/default-GM.sf2", "sounds/sf3/default-GM.sf3",
    "sounds/sf2/TimGM6mb.sf2",   "soundfonts/default.sf2",    "soundfonts/FluidR3_GM.sf2",
    "soundfonts/default.sf3",    "soundfonts/FluidR3_GM.sf3",
};

// Empty and absolute paths pass through unchanged and only relative ones are joined to the folder,
// so an empty FILE value stays empty and ReadMusicSettings can fall back to the default output
// file.
QString InFolder(const QString& folder, const QString& path) {
    return path.isEmpty() || QDir::isAbsolutePath(path) ? path : QDir(folder).filePath(path);
}

} // namespace

int ParseMusicVolume(const QString& text) {
    // Only a leading signed integer counts: "  85%" gives 85, "-3" gives 0 after the clamp, and
    // "loud" matches nothing and gives the default.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch())
        return DefaultMusicVolume;
    bool ok = false;
    const qlonglong v = m.captured(1).toLongLong(&ok);
    if (!ok) // more digits than fit: as far out as it goes
        return m.captured(1).startsWith(QLatin1Char('-')) ? 0 : MaxMusicVolume;
    return static_cast<int>(std::clamp<qlonglong>(v, 0, MaxMusicVolume));
}

QStringList UsualSoundFonts() {
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The two fixed prefixes are added only when the standard locations lack them, so no folder is
    // searched twice.
    for (const char* extra : {"/usr/share", "/usr/local/share"})
        if (!folders.contains(QString::fromLatin1(extra)))
            folders << QString::fromLatin1(extra);
    QStringList out;
    for (const QString& folder : folders)
        for (const char* name : SoundFontNames)
            out << QDir(folder).filePath(QString::fromLatin1(name));
    // The one FluidSynth was built to look for.
    if (fluid_settings_t* fs = new_fluid_settings()) {
        char* builtIn = nullptr;
        if (fluid_settings_dupstr(fs, "synth.default-soundfont", &builtIn) == FLUID_OK && builtIn)
            out << QString::fromLocal8Bit(builtIn);
        fluid_free(builtIn);
        delete_fluid_settings(fs);
    }
    // FluidSynth's built-in default can repeat a path already listed; removeDuplicates keeps the
    // first occurrence, so the search order holds.
    out.removeDuplicates();
    return out;
}

MusicSettings ReadMusicSettings(const ConfigReader& read, const QString& programFolder) {
    MusicSettings s;
    // Without a reader every setting keeps its default and only the usual SoundFonts are listed.
    if (!read) {
        s.soundFonts = UsualSoundFonts();
        return s;
    }
    const QString section = QString::fromLatin1(SoundSection);
    auto value = [&](const char* key) { return read(section, QString::fromLatin1(key)).trimmed(); };
    s.volume = ParseMusicVolume(value(VolumeKey));
    if (const QString named = value(SoundFontKey); !named.isEmpty())
        s.soundFonts << InFolder(programFolder, named);
    s.soundFonts << UsualSoundFonts();
    // A configured SoundFont that is also a usual one stays only in first place.
    s.soundFonts.removeDuplicates();
    s.driver = value(DriverKey);
    s.outputFile = InFolder(programFolder, value(OutputFileKey));
    if (s.outputFile.isEmpty())
        s.outputFile = QDir(programFolder).filePath(QString::fromLatin1(DefaultOutputFile));
    return s;
}

} // namespace halvora
