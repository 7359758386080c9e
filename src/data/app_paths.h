#pragma once
// The program folder and the files under it. Names relative to the program folder may use
// backslashes or slashes; every folder on the way, and the file itself, is found whatever the
// case of its name (an install copied from a case-insensitive file system keeps working), with
// an exact match preferred when both exist.
#include <QString>

namespace halvora {

class AppPaths {
public:
    // The folder that holds the running executable.
    AppPaths();
    // Any folder, e.g. a temporary one in tests.
    explicit AppPaths(QString programFolder);

    const QString& programFolder() const { return folder_; }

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
    QString folder_;
};

} // namespace halvora
