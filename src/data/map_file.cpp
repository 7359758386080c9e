/*
 * Converts a MapRecord to and from its fixed cache-file bytes and moves those bytes between memory
 * and the per-map files. One template walks the fields in file order with either a Writer or a
 * Reader, so encoding and decoding share one layout. The file functions add path lookup, size
 * checks and an atomic save through QSaveFile. Readers give nothing or a default rather than
 * partial data.
 */
#include "map_file.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>
#include <optional>

namespace halvora {

namespace {

// The field order of the file, written once and walked by both the writer and the reader.
template <typename Io, typename Map> void WalkMapLayout(Io& io, Map& m) {
    // Byte count: 20 name + 4 revision + 1 + Up/Down/Left/Right 4×2 + 1 + 2 + 1 + 1 + 1 + 1 puts
    // the tiles at byte 40. Each tile takes 4×2 + 1 + 3×2 = 15 bytes, the NPC slots 2 each and the
    // trailer 4, ending at 2934.
    io.text(m.Name);
    io.i32(m.Revision);
    io.u8(m.Moral);
    io.i16(m.Up);
    io.i16(m.Down);
    io.i16(m.Left);
    io.i16(m.Right);
    io.u8(m.Music);
    io.i16(m.BootMap);
    io.u8(m.BootX);
    io.u8(m.BootY);
    io.u8(m.Shop);
    io.u8(m.Inside);
    for (auto& t : m.Tiles) { // x varies fastest
        io.i16(t.Ground);
        io.i16(t.Mask);
        io.i16(t.Anim);
        io.i16(t.Fringe);
        io.u8(t.Attribute);
        io.i16(t.Arg1);
        io.i16(t.Arg2);
        io.i16(t.Arg3);
    }
    // Slot 0 of Npcs is neither written nor read, so decoding leaves it as the record already held
    // it.
    for (int n = 1; n <= MapNpcCapacity; ++n)
        io.i16(m.Npcs[static_cast<std::size_t>(n)]);
    io.i32(m.Trailer);
}

struct Writer {
    char* p;
    template <typename T> void put(T v) {
        // sizeof(T) follows the caller's static type: 4 for i32 and 2 for i16. The pointer
        // therefore advances by exactly the bytes just written.
        qToLittleEndian(v, p);
        p += sizeof(T);
    }
    void text(const Name20& t) {
        // Copies NameLength bytes of the blank-padded name, with no terminator.
        std::memcpy(p, t.raw().data(), NameLength);
        p += NameLength;
    }
    void i32(std::int32_t v) { put(v); }
    void i16(std::int16_t v) { put(v); }
    void u8(std::uint8_t v) { *p++ = static_cast<char>(v); }
};

struct Reader {
    const char* p;
    template <typename T> void get(T& v) {
        v = qFromLittleEndian<T>(p);
        p += sizeof(T);
    }
    void text(Name20& t) {
        // assign pads or cuts to the field's capacity, so stored blanks come back unchanged.
        t.assign(std::string_view(p, NameLength));
        p += NameLength;
    }
    void i32(std::int32_t& v) { get(v); }
    void i16(std::int16_t& v) { get(v); }
    void u8(std::uint8_t& v) { v = static_cast<std::uint8_t>(*p++); }
};

// The first MapFileSize bytes of the map's file, or nothing when it is absent or short.
std::optional<QByteArray> ReadWholeRecord(const AppPaths& paths, int mapNumber) {
    if (mapNumber < 0)
        return std::nullopt;
    QFile file(MapFilePath(paths, mapNumber));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most MapFileSize bytes, so extra bytes at the end of a longer file are ignored.
    QByteArray bytes = file.read(MapFileSize);
    if (bytes.size() < MapFileSize)
        return std::nullopt;
    return bytes;
}

std::optional<MapRecord> ReadScratchRecord(const AppPaths& paths, int mapNumber) {
    const auto bytes = ReadWholeRecord(paths, mapNumber);
    MapRecord scratch;
    if (!bytes || !DecodeMapRecord(*bytes, scratch))
        return std::nullopt;
    return scratch;
}

} // namespace

QByteArray EncodeMapRecord(const MapRecord& map) {
    QByteArray out(MapFileSize, Qt::Uninitialized);
    Writer w{out.data()};
    WalkMapLayout(w, map);
    // In debug builds, stops a walker that writes more or fewer bytes than MapFileSize.
    Q_ASSERT(w.p == out.constData() + MapFileSize);
    return out;
}

bool DecodeMapRecord(QByteArrayView bytes, MapRecord& map) {
    if (bytes.size() < MapFileSize)
        return false;
    Reader r{bytes.data()};
    WalkMapLayout(r, map);
    return true;
}

QString MapFileRelativeName(int mapNumber) {
    return QStringLiteral("maps\\map%1.dat").arg(mapNumber);
}

QString MapFilePath(const AppPaths& paths, int mapNumber) {
    return paths.resolve(MapFileRelativeName(mapNumber));
}

bool MapFileIsUsable(const AppPaths& paths, int mapNumber) {
    if (mapNumber < 0)
        return false;
    const QFileInfo info(MapFilePath(paths, mapNumber));
    return info.isFile() && info.size() >= MapFileSize;
}

bool SaveMapFile(const ClientState& state, const AppPaths& paths, int mapNumber) {
    if (mapNumber < 0 || !paths.EnsureMapsFolder())
        return false;
    QSaveFile file(MapFilePath(paths, mapNumber));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeMapRecord(state.IncomingMap);
    // cancelWriting discards the temporary file, so the existing map file stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool LoadMapFile(ClientState& state, const AppPaths& paths, int mapNumber) {
    const auto bytes = ReadWholeRecord(paths, mapNumber);
    // Decoding goes straight into IncomingMap; the size check in ReadWholeRecord is what leaves it
    // untouched on failure.
    return bytes && DecodeMapRecord(*bytes, state.IncomingMap);
}

std::optional<MapRecord> ReadMapRecord(const AppPaths& paths, int mapNumber) {
    // Only regular files: opening a pipe or a device put in the folder could block or never end.
    if (!MapFileIsUsable(paths, mapNumber))
        return std::nullopt;
    return ReadScratchRecord(paths, mapNumber);
}

std::int32_t ReadMapRevision(const AppPaths& paths, int mapNumber) {
    const auto map = ReadScratchRecord(paths, mapNumber);
    // 0 also stands for "no stored map", so a stored revision of 0 reads the same as a missing
    // file.
    return map ? map->Revision : 0;
}

QString ReadMapName(const AppPaths& paths, int mapNumber) {
    const auto map = ReadScratchRecord(paths, mapNumber);
    return map ? map->Name.rawString() : QString();
}

} // namespace halvora
