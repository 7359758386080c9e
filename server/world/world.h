#pragma once
// The world's definitions: classes, items, NPCs, shops, spells and maps, read from the text
// files of a world folder (classes.txt, items.txt, npcs.txt, shops.txt, spells.txt,
// world.txt and maps/*.txt). Pictures are named by the art catalogue.
#include "art_catalogue.h"
#include "data/records.h"
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace halvora::server {

struct StarterItem {
    int item = 0;
    int value = 0;
};

struct World {
    std::vector<ClassRecord> classes; // 0..n-1
    std::vector<ItemRecord> items;    // 1..ItemCapacity; 0 unused
    std::vector<NpcRecord> npcs;      // 1..NpcCapacity
    std::vector<ShopRecord> shops;    // 1..ShopCapacity
    std::vector<SpellRecord> spells;  // 1..SpellCapacity
    std::map<int, MapRecord> maps;    // by map number 1..1000; Revision from the file's bytes
    int startMap = 0, startX = 0, startY = 0;
    std::vector<StarterItem> starterItems;
    std::map<int, int> inns; // maps where players may sleep, and the price of a night

    World();
    const ItemRecord* item(int n) const;
    const NpcRecord* npc(int n) const;
    const MapRecord* map(int n) const;
    bool itemDefined(int n) const { return item(n) && !item(n)->Name.isBlank(); }
};

// Whether a player may stand on the tile: in bounds and not blocked, a key door or a kill tile.
bool Standable(const MapRecord& m, int x, int y);

// Reads a world folder. On failure returns false and lists every problem found, each as
// "file:line: what".
bool LoadWorld(const QString& folder, const ArtCatalogue& art, World& world, QStringList& errors);

// Copies the built-in world into `folder` (which must exist); files already there are kept.
bool InstallBuiltinWorld(const QString& folder, QString* error);

// Parses one map file's text into `map`; its revision is derived from the bytes.
bool ParseMapFile(const QByteArray& text, const QString& fileName, const ArtCatalogue& art,
                  int& number, MapRecord& map, QStringList& errors);

// A positive revision that changes whenever the file's bytes change.
std::int32_t RevisionOf(const QByteArray& bytes);

// The loader's cross-checks of a whole world (links between maps, defined items and NPCs, the
// start position), for worlds changed after loading.
void CheckWorldLinks(const World& w, QStringList& errors);

} // namespace halvora::server
