#pragma once
// What FluidSynth's file driver writes, read back by the music tests: 16-bit stereo samples
// at 44.1 kHz.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace halvora::testing {

// Dither and the last echo of the reverb stay below this; any note is far above it.
inline constexpr int SilentPeak = 64;
inline constexpr int AudiblePeak = 300;
inline constexpr qint64 FrameBytes = 4;
inline constexpr qint64 SecondBytes = 44100 * FrameBytes;

// The bytes of whole frames in `file` so far.
inline qint64 WrittenBytes(const QString& file) {
    return QFileInfo(file).size() / FrameBytes * FrameBytes;
}

// The loudest sample in `file` from byte `from` on (0 when nothing is).
inline int PeakSince(const QString& file, qint64 from) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return 0;
    const QByteArray bytes = f.readAll();
    int peak = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes.constData() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

} // namespace halvora::testing
