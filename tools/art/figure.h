#pragma once
// A parametric figure: every person and most upright monsters are one body drawn with its own
// colours, headgear and weapon, so walking and attacking look alike across the sprite sheet.
#include "catalogue.h"
#include "palette.h"

namespace art {

enum class Hair { Short, Long, Bald, Bun, Ponytail, Spiky };
enum class Hat { None, Hood, Wizard, Helmet, Crown, Straw, Cap, Horned, Mask };
enum class Weapon {
    None,
    Sword,
    Staff,
    Bow,
    Mace,
    Dagger,
    Spear,
    Axe,
    Club,
    Hammer,
    Pitchfork,
    Cane
};

struct Look {
    pal::Ramp skin = pal::Skin;
    Hair hair = Hair::Short;
    Rgb hairColour{96, 60, 36};
    Hat hat = Hat::None;
    Rgb hatColour{90, 90, 100};
    Rgb tunic{150, 110, 70};
    Rgb trim{0, 0, 0}; // collar and hem; Clear for none
    Rgb legs{90, 70, 60};
    Rgb boots{70, 46, 30};
    Rgb belt{60, 40, 26};
    Rgb cape{0, 0, 0};   // Clear for no cape
    Rgb shield{0, 0, 0}; // Clear for no shield
    Rgb apron{0, 0, 0};  // Clear for no apron
    Weapon weapon = Weapon::None;
    Rgb weaponTip{90, 120, 230}; // staff orb
    bool robe = false;           // a long skirt or robe over the legs
    bool beard = false;
    Rgb beardColour{230, 230, 220};
    bool pointyEars = false;
    bool tusks = false;
    bool bones = false; // skeleton: ribs, sockets, no lips
    bool pack = false;  // backpack
    int drop = 0;       // shorter figures start lower
    int girth = 0;      // wider body
};

void DrawFigure(Cell& c, const Look& look, Dir dir, Frame frame);

} // namespace art
