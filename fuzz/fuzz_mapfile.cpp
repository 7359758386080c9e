// Arbitrary bytes as a map cache file: read back through every reader, then made the current
// map the way a matching revision from the server makes it. The file layout has no header, so
// any file of the full length is a map, and it must come back byte for byte.
#include "data/client_state.h"
#include "data/map_file.h"
#include "families.h"
#include "net/dispatcher.h"
#include "net/message_builder.h"
#include <QDir>
#include <QFile>

using namespace halvora;

namespace {

constexpr int Number = 7;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "map file: %s\n", what);
    __builtin_trap();
}

// The folder's and the file's case vary, as a cache copied from another system has them.
QString FileName(std::size_t size) {
    static const char* const names[] = {"maps/map7.dat", "MAPS/Map7.dat", "Maps/MAP7.DAT"};
    return QDir(FuzzPaths().programFolder()).filePath(QString::fromLatin1(names[size % 3]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto state = std::make_unique<ClientState>();
    static const auto fresh = std::make_unique<ClientState>();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool whole = bytes.size() >= MapFileSize;

    MapRecord decoded;
    if (DecodeMapRecord(bytes, decoded) != whole)
        Fail("decoded a short record, or refused a whole one");
    if (whole && EncodeMapRecord(decoded) != bytes.first(MapFileSize))
        Fail("does not come back byte for byte");

    ResetFuzzFiles();
    const AppPaths& paths = FuzzPaths();
    const QString file = FileName(size);
    QDir().mkpath(QFileInfo(file).path());
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), bytes.size()) != bytes.size())
            Fail("could not write the file");
    }
    if (MapFileIsUsable(paths, Number) != whole)
        Fail("usable and length disagree");
    if (ReadMapRevision(paths, Number) != (whole ? decoded.Revision : 0))
        Fail("wrong revision");
    if (ReadMapName(paths, Number) != (whole ? decoded.Name.rawString() : QString()))
        Fail("wrong name");

    // The server says the cached revision is current: the file becomes the map in play.
    *state = *fresh;
    Dispatcher dispatcher;
    HandlerFamily("map").add(dispatcher, *state);
    dispatcher.feed(MessageBuilder("checkformap").num(Number).num(decoded.Revision).take());
    dispatcher.feed(MessageBuilder("mapdone").take());
    if (whole && EncodeMapRecord(state->CurrentMap) != bytes.first(MapFileSize))
        Fail("the map in play differs from the file");

    // Saved again, the file holds the same record.
    if (whole) {
        if (!SaveMapFile(*state, paths, Number))
            Fail("could not save");
        QFile f(MapFilePath(paths, Number));
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes.first(MapFileSize))
            Fail("saved differently");
    }
    return 0;
}
