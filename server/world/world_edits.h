#pragma once
// Edits of the world's definitions and maps as the editors upload them: read strictly, checked
// so that the edited world still loads from text, and kept as the record's wire message.
#include "database.h"
#include "request.h"
#include "world.h"
#include <QByteArray>
#include <QString>
#include <set>

namespace halvora::server {

// Each reads an upload (record number in field 1, the record's fields after it, in the order
// of "SAVEITEM" ... "MAPDATA"). A field that is no number of its width, or a text that cannot be
// a record's text, throws BadMessage. A value the world cannot hold leaves `problem` set to a
// short reason and returns false. Texts are stored trimmed, as the text world keeps them.
bool ReadItemEdit(const Request& r, const World& w, int& number, ItemRecord& out, QString& problem);
bool ReadNpcEdit(const Request& r, const World& w, int& number, NpcRecord& out, QString& problem);
bool ReadShopEdit(const Request& r, const World& w, int& number, ShopRecord& out, QString& problem);
bool ReadSpellEdit(const Request& r, const World& w, int& number, SpellRecord& out,
                   QString& problem);
// The map keeps `out`'s Revision; unused tile arguments are cleared.
bool ReadMapEdit(const Request& r, const World& w, int& number, MapRecord& out, QString& problem);

// The stored form of a record: its wire message (number first).
QByteArray StoredItem(int number, const ItemRecord& r);
QByteArray StoredNpc(int number, const NpcRecord& r);
QByteArray StoredShop(int number, const ShopRecord& r);
QByteArray StoredSpell(int number, const SpellRecord& r);
QByteArray StoredMap(int number, const MapRecord& r);

// Which records differ from the text world.
struct EditedParts {
    std::set<QString> kinds; // "item", "npc", "shop", "spell"
    std::set<int> maps;
};

// Puts stored edits over a world read from text, then checks the whole as the loader does.
// False with every problem listed.
bool ApplyWorldEdits(const std::vector<Database::WorldEdit>& edits, World& w, QStringList& problems,
                     EditedParts* edited = nullptr);

// The next revision of an edited map: never the one clients hold now.
std::int32_t NextRevision(std::int32_t current);

} // namespace halvora::server
