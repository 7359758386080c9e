#pragma once
// The program's folders and the files under them. A portable copy is one folder: the executable
// with its gfx and Music folders beside it, and config.ini, maps and screenshots written there
// too. An installed copy reads gfx and Music from the install's data folder (share/halvora
// beside the executable's bin) and writes the user's files to the per-user data folder; so does
// a portable copy in a folder this user cannot write to.
//
// Names relative to the program folder may use backslashes or slashes; every folder on the way,
// and the file itself, is found whatever the case of its name (an install copied from a
// case-insensitive file system keeps working), with an exact match preferred when both exist.
// Names under gfx and Music are the program's own files; every other name is a user's file.
#include <QString>

namespace halvora {

class AppPaths {
public:
    // The folders of the running executable, portable or installed.
    AppPaths();
    // One folder for everything, e.g. a temporary one in tests.
    explicit AppPaths(QString programFolder);
    AppPaths(QString dataFolder, QString userFolder);

    // Portable or installed, for an executable in `exeFolder`; `userDataFolder` is where an
    // installed copy keeps the user's files.
    static AppPaths ForExecutable(const QString& exeFolder, bool writable,
                                  const QString& userDataFolder);

    // Where the user's files live (config.ini, maps, screenshots): the program folder of a
    // portable copy.
    const QString& programFolder() const { return user_; }
    const QString& userFolder() const { return user_; }
    // Where the pictures and the music are read from.
    const QString& dataFolder() const { return data_; }
    bool isPortable() const { return data_ == user_; }

    // Path of a name relative to the program folder: existing entries are matched regardless of
    // case, missing ones keep the spelling given. Returns an empty string for a name that
    // would leave the program folder ("..").
    QString resolve(const QString& relativeName) const;

    // True when a regular file of that relative name exists ("maps\\map12.dat", "config.ini").
    bool AppFileExists(const QString& relativeName) const;

    // The existing maps folder whatever its case, or where "maps" would be created.
    QString mapsFolder() const;
    // Creates "maps" unless a folder of that name in any case already exists.
    bool EnsureMapsFolder() const;

    static QString ExecutableFolder();

private:
    QString data_;
    QString user_;
};

} // namespace halvora
