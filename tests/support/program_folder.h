#pragma once
// A program folder for a test: what the built program needs beside it, copied from the build
// folder or made by the test.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

namespace halvora::testing {

// The picture sheets, relative to a program folder.
inline const QStringList& SheetFiles() {
    static const QStringList files{QStringLiteral("gfx/tiles.bmp"),
                                   QStringLiteral("gfx/sprites.bmp"),
                                   QStringLiteral("gfx/items.bmp")};
    return files;
}

// Where the build puts the programs, their sheets and music (HALVORA_BIN); empty outside ctest.
inline QString BuildFolder() {
    return qEnvironmentVariable("HALVORA_BIN");
}

// Copies `files`, relative to the build folder, to the same places below `folder`.
inline bool CopyFromBuild(const QString& folder, const QStringList& files) {
    const QDir bin(BuildFolder());
    const QDir dir(folder);
    for (const QString& f : files) {
        if (!dir.mkpath(QFileInfo(f).path()) || !QFile::copy(bin.filePath(f), dir.filePath(f)))
            return false;
    }
    return true;
}

// Saves these pictures as the sheets of `folder`.
inline bool SaveSheets(const QString& folder, const QImage& tiles, const QImage& sprites,
                       const QImage& items) {
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("gfx")))
        return false;
    const QImage* sheets[] = {&tiles, &sprites, &items};
    for (int i = 0; i < 3; ++i)
        if (!sheets[i]->save(dir.filePath(SheetFiles().at(i))))
            return false;
    return true;
}

} // namespace halvora::testing
