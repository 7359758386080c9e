#pragma once
// Writes the current world (the text world of a data folder with the edits stored in its
// database) back as text in the format the server reads, so edits can be kept under version
// control. Files whose records were not edited are copied as they are, comments included.
#include "world.h"
#include "world_edits.h"
#include <QString>

namespace halvora::server {

// Loads the world of `dataDir` with its stored edits and writes it into `outDir`.
bool ExportWorld(const QString& dataDir, const QString& outDir, QString* error);

// The text of one file of a world.
QByteArray ItemsText(const World& w);
QByteArray NpcsText(const World& w);
QByteArray ShopsText(const World& w);
QByteArray SpellsText(const World& w);
// False (with the reason) when a picture of the map has no name in the art catalogue. Given the
// file it replaces, tiles keep their legend keys and the file its leading comments.
bool MapText(int number, const MapRecord& m, QByteArray& out, QString* error,
             const QByteArray& previous = {});

} // namespace halvora::server
