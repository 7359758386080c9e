// Player classes and townsfolk: one Look each, drawn by the shared figure.
#include "figure.h"

namespace art {

namespace {

// Base Look for player classes: sets tunic, legs and weapon, and gives the female variant long
// hair in a fixed colour that callers may override.
Look Hero(Rgb tunic, Rgb legs, Weapon w, bool female) {
    Look k;
    k.tunic = tunic;
    k.legs = legs;
    k.weapon = w;
    if (female) {
        k.hair = Hair::Long;
        k.hairColour = {168, 96, 44};
    }
    return k;
}

// Registers a drawer that captures its Look by value and draws it with DrawFigure; a later Add
// under the same name replaces the earlier drawer.
void Add(Drawers& d, const char* name, Look k) {
    d.sprites[name] = [k](Cell& c, Dir dir, Frame f) { DrawFigure(c, k, dir, f); };
}

} // namespace

void AddPeopleSprites(Drawers& d) {
    // Each class is built twice, with names suffixed _male and then _female, so this loop yields
    // twelve sprites.
    for (bool female : {false, true}) {
        const std::string sex = female ? "_female" : "_male";
        Look warrior = Hero({150, 156, 170}, {90, 70, 56}, Weapon::Sword, female);
        warrior.shield = {150, 40, 40};
        warrior.belt = {90, 60, 30};
        warrior.hat = female ? Hat::None : Hat::Helmet;
        warrior.hatColour = {150, 156, 170};
        if (female) {
            // Overrides the long hair from Hero, so the female warrior wears a ponytail.
            warrior.hair = Hair::Ponytail;
            warrior.hairColour = {200, 150, 60};
        }
        // The concatenated string is a temporary, so its c_str pointer stays valid only until the
        // end of this statement.
        Add(d, ("warrior" + sex).c_str(), warrior);

        Look mage = Hero(female ? Rgb{120, 60, 160} : Rgb{50, 70, 170}, {60, 50, 80}, Weapon::Staff,
                         female);
        mage.robe = true;
        mage.hat = Hat::Wizard;
        // The hat matches the robe colour, which was picked per sex above.
        mage.hatColour = mage.tunic;
        mage.trim = pal::Gold[2];
        mage.weaponTip = female ? Rgb{240, 120, 240} : Rgb{120, 200, 255};
        if (!female) {
            mage.beard = true;
            mage.beardColour = {200, 200, 200};
        } else {
            mage.hairColour = {40, 30, 50};
        }
        Add(d, ("mage" + sex).c_str(), mage);

        Look ranger = Hero({60, 120, 60}, {100, 80, 50}, Weapon::Bow, female);
        // Only the male ranger wears a hood; the female shows a ponytail instead.
        ranger.hat = female ? Hat::None : Hat::Hood;
        ranger.hatColour = {50, 100, 50};
        ranger.cape = {44, 90, 44};
        ranger.boots = {90, 60, 36};
        if (female) {
            ranger.hair = Hair::Ponytail;
            ranger.hairColour = {120, 70, 30};
        }
        Add(d, ("ranger" + sex).c_str(), ranger);

        Look cleric = Hero({226, 222, 210}, {180, 170, 150}, Weapon::Mace, female);
        cleric.robe = true;
        cleric.trim = pal::Gold[2];
        cleric.belt = pal::Gold[1];
        // Hair colour is set for both sexes, and only the female also gets a pale hood.
        cleric.hairColour = female ? Rgb{236, 210, 120} : Rgb{110, 70, 40};
        if (female) {
            cleric.hat = Hat::Hood;
            cleric.hatColour = {210, 206, 196};
        }
        Add(d, ("cleric" + sex).c_str(), cleric);

        Look rogue = Hero({60, 56, 70}, {50, 46, 56}, Weapon::Dagger, female);
        rogue.hat = Hat::Hood;
        rogue.hatColour = {70, 64, 80};
        rogue.cape = {40, 36, 50};
        rogue.belt = {120, 80, 40};
        // The rogue has no female-specific overrides beyond the long hair from Hero.
        Add(d, ("rogue" + sex).c_str(), rogue);

        Look paladin = Hero({200, 204, 214}, {150, 156, 170}, Weapon::Sword, female);
        paladin.trim = pal::Gold[2];
        paladin.belt = pal::Gold[1];
        paladin.cape = {40, 60, 150};
        paladin.shield = {220, 220, 230};
        if (!female) {
            paladin.hat = Hat::Helmet;
            paladin.hatColour = {210, 214, 224};
        } else {
            paladin.hairColour = {236, 200, 110};
        }
        Add(d, ("paladin" + sex).c_str(), paladin);
    }

    // The townsfolk below are single sprites, each built from a default Look and overridden field
    // by field.
    Look townsman;
    Add(d, "townsman", townsman);
    Look townswoman;
    townswoman.hair = Hair::Long;
    townswoman.hairColour = {110, 60, 30};
    townswoman.tunic = {70, 130, 70};
    townswoman.robe = true;
    townswoman.trim = {230, 220, 190};
    Add(d, "townswoman", townswoman);
    Look oldMan;
    oldMan.hair = Hair::Bald;
    oldMan.beard = true;
    oldMan.tunic = {120, 110, 130};
    oldMan.robe = true;
    oldMan.weapon = Weapon::Cane;
    Add(d, "old_man", oldMan);
    Look oldWoman;
    oldWoman.hair = Hair::Bun;
    oldWoman.hairColour = {210, 210, 210};
    oldWoman.tunic = {120, 60, 90};
    oldWoman.robe = true;
    oldWoman.trim = {200, 180, 160};
    oldWoman.apron = {220, 214, 196};
    Add(d, "old_woman", oldWoman);
    Look boy;
    // Boy and girl set drop to 4; the goblin uses 5 and the imp 6.
    boy.drop = 4;
    boy.tunic = {60, 110, 170};
    boy.hair = Hair::Spiky;
    boy.hairColour = {200, 150, 60};
    Add(d, "boy", boy);
    Look girl;
    girl.drop = 4;
    girl.tunic = {220, 110, 130};
    girl.robe = true;
    girl.hair = Hair::Ponytail;
    girl.hairColour = {120, 60, 30};
    Add(d, "girl", girl);
    Look shopkeeper;
    shopkeeper.tunic = {150, 60, 50};
    shopkeeper.apron = {230, 226, 210};
    shopkeeper.hairColour = {60, 40, 30};
    Add(d, "shopkeeper", shopkeeper);
    // A copy of the shopkeeper, so it keeps the apron while changing hair, tunic and robe.
    Look shopkeeperF = shopkeeper;
    shopkeeperF.hair = Hair::Bun;
    shopkeeperF.hairColour = {150, 80, 40};
    shopkeeperF.tunic = {70, 90, 150};
    shopkeeperF.robe = true;
    Add(d, "shopkeeper_female", shopkeeperF);
    Look innkeeper;
    innkeeper.girth = 2;
    innkeeper.tunic = {180, 150, 100};
    innkeeper.apron = {236, 232, 220};
    innkeeper.hair = Hair::Bald;
    innkeeper.beard = true;
    innkeeper.beardColour = {120, 70, 40};
    Add(d, "innkeeper", innkeeper);
    Look smith;
    smith.girth = 1;
    smith.tunic = {110, 90, 80};
    smith.apron = {80, 50, 30};
    smith.weapon = Weapon::Hammer;
    smith.skin = pal::SkinDark;
    smith.hairColour = {30, 24, 20};
    Add(d, "blacksmith", smith);
    Look guard;
    guard.tunic = {160, 50, 50};
    guard.trim = {200, 200, 210};
    guard.hat = Hat::Helmet;
    guard.hatColour = {160, 166, 180};
    guard.weapon = Weapon::Spear;
    guard.legs = {70, 70, 80};
    Add(d, "guard", guard);
    // Copies the guard, keeping helmet, hat colour and legs, and swaps the spear for a sword and
    // shield.
    Look captain = guard;
    captain.cape = {170, 40, 40};
    captain.tunic = {170, 176, 190};
    captain.weapon = Weapon::Sword;
    captain.shield = {170, 40, 40};
    captain.trim = pal::Gold[2];
    Add(d, "guard_captain", captain);
    Look priest;
    priest.robe = true;
    priest.tunic = {70, 60, 90};
    priest.trim = pal::Gold[2];
    priest.hair = Hair::Bald;
    Add(d, "priest", priest);
    Look farmer;
    farmer.hat = Hat::Straw;
    farmer.hatColour = {220, 190, 100};
    farmer.tunic = {200, 190, 150};
    farmer.legs = {70, 90, 140};
    farmer.weapon = Weapon::Pitchfork;
    Add(d, "farmer", farmer);
    Look noble;
    noble.tunic = {130, 40, 110};
    noble.trim = pal::Gold[2];
    noble.cape = {90, 30, 80};
    noble.hairColour = {200, 170, 90};
    noble.legs = {60, 50, 70};
    Add(d, "noble", noble);
    Look king;
    king.hat = Hat::Crown;
    king.beard = true;
    king.beardColour = {160, 100, 50};
    king.hairColour = {160, 100, 50};
    king.tunic = {170, 40, 50};
    king.trim = {240, 240, 240};
    king.cape = {150, 30, 40};
    king.robe = true;
    Add(d, "king", king);
    Look merchant;
    merchant.pack = true;
    merchant.hat = Hat::Cap;
    merchant.hatColour = {60, 110, 110};
    merchant.tunic = {190, 140, 60};
    // The merchant and blacksmith use the darker skin ramp; the other townsfolk keep the Look
    // default.
    merchant.skin = pal::SkinDark;
    Add(d, "merchant", merchant);
}

} // namespace art
