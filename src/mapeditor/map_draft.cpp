/*
 * Reads and writes the editor's draft files. Each file is a fixed 20-byte header followed by the
 * map in EncodeMapRecord's layout; the header holds the mark, the map number as a little-endian
 * 32-bit value at offset 8, and the write time as little-endian milliseconds since the epoch at
 * offset 12. SaveDraft encodes the draft and writes it through QSaveFile. FindDraft checks the
 * file, decodes it and compares its time with the map's cache file to decide whether to offer it.
 * SaveDraft, FindDraft and RemoveDraft do nothing for map numbers of zero or less.
 */
#include "map_draft.h"
#include "data/map_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace halvora {

namespace {

// Only the eight mark characters are written and compared, not the string's terminating zero.
constexpr int MarkSize = 8;
// Every valid draft has exactly this size, so the size alone rejects truncated or padded files
// before anything is decoded.
constexpr int DraftFileSize = DraftHeaderSize + MapFileSize;

} // namespace

QString DraftRelativeName(int mapNumber) {
    return QStringLiteral("drafts\\map%1.draft").arg(mapNumber);
}

QString DraftFilePath(const AppPaths& paths, int mapNumber) {
    return paths.resolve(DraftRelativeName(mapNumber));
}

QByteArray EncodeDraft(const MapDraft& draft) {
    QByteArray out(DraftHeaderSize, Qt::Uninitialized);
    std::memcpy(out.data(), DraftMark, MarkSize);
    qToLittleEndian<std::int32_t>(draft.number, out.data() + MarkSize);
    qToLittleEndian<std::int64_t>(draft.written.toMSecsSinceEpoch(), out.data() + MarkSize + 4);
    return out + EncodeMapRecord(draft.map);
}

bool DecodeDraft(QByteArrayView bytes, int mapNumber, MapDraft& draft) {
    if (bytes.size() != DraftFileSize || std::memcmp(bytes.data(), DraftMark, MarkSize) != 0)
        return false;
    const auto number = qFromLittleEndian<std::int32_t>(bytes.data() + MarkSize);
    const auto ms = qFromLittleEndian<std::int64_t>(bytes.data() + MarkSize + 4);
    // The number must match the file's own map, so a file copied under another map's name is
    // refused; a negative time is refused as well.
    if (number != mapNumber || ms < 0)
        return false;
    MapRecord map;
    if (!DecodeMapRecord(bytes.sliced(DraftHeaderSize), map))
        return false;
    // `draft` is written only after every check has passed, so a failed decode leaves the caller's
    // value as it was.
    draft.number = number;
    draft.written = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    draft.map = map;
    return true;
}

bool SaveDraft(const AppPaths& paths, int mapNumber, const MapRecord& map,
               const QDateTime& written) {
    if (mapNumber <= 0)
        return false;
    const QString path = DraftFilePath(paths, mapNumber);
    // The drafts folder is created on the first save.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and only replaces the old draft on commit, so a failed
    // write leaves the previous draft whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeDraft({mapNumber, written.toUTC(), map});
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

DraftLookup FindDraft(const AppPaths& paths, int mapNumber) {
    DraftLookup found;
    if (mapNumber <= 0)
        return found;
    const QFileInfo info(DraftFilePath(paths, mapNumber));
    if (!info.exists())
        return found;
    // From here on any failure reports Damaged, because a file of that name does exist.
    found.state = DraftState::Damaged;
    // Only a regular file of the right size is opened: a pipe or a device could block forever.
    if (!info.isFile() || info.size() != DraftFileSize)
        return found;
    QFile file(info.filePath());
    // Reading one byte more than a draft lets DecodeDraft's size check reject a file that grew
    // after the size was checked.
    if (!file.open(QIODevice::ReadOnly) ||
        !DecodeDraft(file.read(DraftFileSize + 1), mapNumber, found.draft))
        return found;
    const QFileInfo cache(MapFilePath(paths, mapNumber));
    // Equal times still count as newer; a map with no cache file always has its draft offered.
    const bool newer = !cache.isFile() || found.draft.written.toMSecsSinceEpoch() >=
                                              cache.lastModified().toMSecsSinceEpoch();
    found.state = newer ? DraftState::Offered : DraftState::Stale;
    return found;
}

void RemoveDraft(const AppPaths& paths, int mapNumber) {
    if (mapNumber <= 0)
        return;
    const QString path = DraftFilePath(paths, mapNumber);
    // Only a regular file is removed.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}

} // namespace halvora
