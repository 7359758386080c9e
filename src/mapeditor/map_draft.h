#pragma once
// Drafts: the unsent map of the editor, written after every change to drafts/map<N>.draft in
// the user's folder, so a crash, a kill or a lost connection loses at most the last change.
// A draft holds a short header (a mark, the map number, when it was written) and the map in
// the cache file's layout; it is written as the cache is, through a temporary file renamed
// into place.
#include "data/app_paths.h"
#include "data/records.h"
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace halvora {

inline constexpr const char DraftMark[] = "HVDRAFT1";
inline constexpr int DraftHeaderSize = 8 + 4 + 8;

struct MapDraft {
    int number = 0;
    QDateTime written; // UTC
    MapRecord map;
};

enum class DraftState {
    None,    // no draft of that map
    Offered, // a draft written no earlier than the map's cache file
    Stale,   // the cache file is newer: the map has changed since
    Damaged, // a file that is not a whole draft of that map
};

struct DraftLookup {
    DraftState state = DraftState::None;
    MapDraft draft; // when Offered or Stale
};

// "drafts\\map12.draft", relative to the user's folder.
QString DraftRelativeName(int mapNumber);
QString DraftFilePath(const AppPaths& paths, int mapNumber);

// The draft in its file layout.
QByteArray EncodeDraft(const MapDraft& draft);
// False (and `draft` untouched) unless `bytes` are one whole draft of map `mapNumber`.
bool DecodeDraft(QByteArrayView bytes, int mapNumber, MapDraft& draft);

// False when it could not be written; an older draft is then left as it was.
bool SaveDraft(const AppPaths& paths, int mapNumber, const MapRecord& map,
               const QDateTime& written = QDateTime::currentDateTimeUtc());
// Reads the map's draft and says whether to offer it: only when it is no older than the map's
// cache file (or there is none).
DraftLookup FindDraft(const AppPaths& paths, int mapNumber);
void RemoveDraft(const AppPaths& paths, int mapNumber);

} // namespace halvora
