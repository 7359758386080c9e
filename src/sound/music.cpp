/*
 * Names a map's music file and keeps the silent player's state: the piece last requested and a
 * volume clamped to 0..100.
 */
#include "music.h"
#include <algorithm>

namespace halvora {

QString MusicFileName(int number) {
    return QStringLiteral("music%1.mid").arg(number);
}

void SilentMusic::PlayMusic(const QString& fileName) {
    current_ = fileName;
}

void SilentMusic::StopMusic() {
    current_.clear();
}

void SilentMusic::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, MaxMusicVolume);
}

} // namespace halvora
