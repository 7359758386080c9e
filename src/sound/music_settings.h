#pragma once
// How the music is played, from our own section of config.ini.
#include "music.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace halvora {

inline constexpr const char* SoundSection = "SOUND";
inline constexpr const char* VolumeKey = "VOLUME";
inline constexpr const char* SoundFontKey = "SOUNDFONT";
inline constexpr const char* DriverKey = "DRIVER";
inline constexpr const char* OutputFileKey = "FILE";
// Where the file driver writes when FILE is empty, in the program folder.
inline constexpr const char* DefaultOutputFile = "music.wav";

struct MusicSettings {
    int volume = DefaultMusicVolume; // 0..100; 0 is no synthesizer at all
    QStringList soundFonts;          // tried in order; the first that loads is used
    QString driver;     // a FluidSynth audio driver; empty tries its default, then others
    QString outputFile; // the file driver's output
};

using ConfigReader = std::function<QString(const QString& section, const QString& key)>;

// Reads [SOUND]; relative SOUNDFONT and FILE paths are taken in the program folder. A named
// SoundFont comes first, the usual places after it.
MusicSettings ReadMusicSettings(const ConfigReader& read, const QString& programFolder);

// The VOLUME value as the slider and the player take it: a missing or unreadable value is the
// default, anything else its leading number kept within 0..100.
int ParseMusicVolume(const QString& text);

// Where General MIDI SoundFonts are installed (per-user data first, then the system's, then
// the one FluidSynth itself would load).
QStringList UsualSoundFonts();

} // namespace halvora
