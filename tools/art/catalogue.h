#pragma once
// The catalogue names every picture of the three sheets; the generator draws each entry with
// the drawer of the same name and refuses to run when the two disagree.
#include "canvas.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace art {

struct Entry {
    std::string kind; // tile, sprite or item
    int index = 0;
    std::string name;
    std::string description;
};

// Reads and checks the catalogue (indices 0.. without gaps per kind, names lower_snake_case and
// unique per kind). Returns false and sets `error` on the first fault.
bool ReadCatalogue(const std::string& path, std::vector<Entry>& out, std::string& error);

enum Dir { Up = 0, Down = 1, Left = 2, Right = 3 };
enum Frame { Standing = 0, Walking = 1, Attacking = 2 };

using CellDrawer = std::function<void(Cell&)>;
// Draws one sprite frame for Up, Down or Left; Right is Left mirrored.
using SpriteDrawer = std::function<void(Cell&, Dir, Frame)>;

struct Drawers {
    std::map<std::string, CellDrawer> tiles;
    std::map<std::string, SpriteDrawer> sprites;
    std::map<std::string, CellDrawer> items;
};

void AddGroundTiles(Drawers& d);
void AddEdgeTiles(Drawers& d);
void AddBuildingTiles(Drawers& d);
void AddNatureTiles(Drawers& d);
void AddObjectTiles(Drawers& d);
void AddDungeonTiles(Drawers& d);
void AddShoreTiles(Drawers& d); // after AddGroundTiles: shores reuse the liquids
void AddCliffTiles(Drawers& d);
void AddPeopleSprites(Drawers& d);
void AddCreatureSprites(Drawers& d);
void AddGearItems(Drawers& d);
void AddOtherItems(Drawers& d);

} // namespace art
