// Weapons and things to wear, each centred in its cell and outlined like the sprites.
#include "catalogue.h"
#include "kit.h"

#include <cmath>

namespace art {

namespace {

using pal::Ramp;

// len sets how far the tip reaches along the 45-degree diagonal from (8,24), width sets the blade
// thickness, and gold moves the guard and pommel to the Gold ramp. For example, len 17 puts the
// tip at (19.9,12.1), len 11 (dagger) at (15.7,16.3) and len 25 (great sword) at (25.5,6.5).
void Blade(Cell& s, float len, float width, const Ramp& metal, bool gold) {
    // A diagonal sword: hilt at the lower left, tip at the upper right.
    const float x0 = 8, y0 = 24, x1 = x0 + len * 0.7f, y1 = y0 - len * 0.7f;
    // The blade starts two pixels up the diagonal so the guard through (x0,y0) crosses it. The
    // inner line is a third as wide and ends one pixel short of the tip, so the point keeps the
    // metal[2] shade.
    s.thickLine(x0 + 2, y0 - 2, x1, y1, width, metal[2]);
    s.thickLine(x0 + 2, y0 - 2, x1 - 1, y1 + 1, width / 3, metal[3]);
    // The grip runs down-left from the hilt point to the pommel disc. The guard line runs from
    // (6,20) to (13,27), at right angles to the blade.
    s.thickLine(x0 - 3, y0 + 3, x0 + 1, y0 - 1, 2.2f, pal::Leather[1]);
    s.thickLine(x0 - 2, y0 - 4, x0 + 5, y0 + 3, 2.2f, gold ? pal::Gold[2] : pal::Iron[1]);
    s.disc(x0 - 3.5f, y0 + 3.5f, 1.6f, gold ? pal::Gold[3] : pal::Iron[2]);
}

// This handle is shared by battle_axe and war_hammer. It runs from (7,26) up to (24,6), under the
// heads drawn after it.
void Shaft(Cell& s, Rgb wood) {
    s.thickLine(7, 26, 24, 6, 2.4f, wood);
}

// The front view is filled with r[2]. chain_mail depends on that fill, because it recolours only
// pixels that equal Iron[2]. A trim of Clear leaves the hem and neckline unlined.
void Armour(Cell& s, const Ramp& r, bool robe, Rgb trim) {
    if (robe) {
        // The robe widens from 12 pixels at the shoulders to 22 at the hem, and two sleeve
        // polygons are laid over it.
        s.polygon({{10, 5}, {22, 5}, {27, 28}, {5, 28}}, r[2]);
        s.polygon({{10, 5}, {4, 12}, {6, 15}, {11, 11}}, r[1]);
        s.polygon({{22, 5}, {28, 12}, {26, 15}, {21, 11}}, r[1]);
    } else {
        // The tunic has short sleeves spanning x 4 to 28 and a straight body from x 9 to 23 that
        // ends at row 27. The rect below adds a hem band.
        s.polygon({{9, 5},
                   {23, 5},
                   {28, 10},
                   {26, 15},
                   {23, 13},
                   {23, 27},
                   {9, 27},
                   {9, 13},
                   {6, 15},
                   {4, 10}},
                  r[2]);
        s.rect(9, 24, 14, 3, r[1]);
    }
    // The neck opening is drawn after either body shape so it sits on top.
    s.polygon({{13, 5}, {19, 5}, {16, 9}}, r[0]);
    if (trim != Clear) {
        // The hem band matches the chosen shape: x 6 to 26 for the robe and 9 to 23 for the tunic.
        s.rect(robe ? 6 : 9, 26, robe ? 20 : 14, 2, trim);
        s.line(13, 5, 16, 9, trim);
        s.line(19, 5, 16, 9, trim);
    }
    // A chest stripe in r[3] is drawn last, over the body and any trim.
    s.rect(11, 8, 3, 14, r[3]);
}

// The band is an 8 by 7 ellipse hollowed by two Clear ellipses. The second hole sits 1.5 lower, so
// the band is thicker at the top, where the setting goes, than at the bottom. A gem of Clear skips
// the setting.
void Ring(Cell& s, const Ramp& band, Rgb gem) {
    s.ellipse(16, 19, 8, 7, band[2]);
    s.ellipse(16, 19, 5, 4.2f, Clear);
    s.ellipse(16, 20.5f, 5, 3.5f, Clear);
    s.px(11, 16, band[3]);
    s.px(10, 18, band[3]);
    if (gem != Clear) {
        // The setting disc at y 11 overlaps the band's top edge, and the gem fills its inner
        // radius of 2.5.
        s.disc(16, 11, 3.5f, band[1]);
        s.disc(16, 11, 2.5f, gem);
        s.px(15, 10, pal::White);
    }
}

// The chain is plotted along half an ellipse centred at (16,8), 10 wide and 12 deep, with each
// angle giving a pair mirrored about x 16 in chain[2] and chain[3]. Because a runs from 0.2 past
// pi/2 to about 2.9, both halves get both shades. For example, at a = 0.2 (cos 0.98, sin 0.2)
// truncation gives x 25 and 6 at y 10, and near pi/2 the chain bottoms out at y 19.
void Necklace(Cell& s, const Ramp& chain, Rgb gem, bool round) {
    for (float a = 0.2f; a < 2.95f; a += 0.18f) {
        s.px(static_cast<int>(16 + std::cos(a) * 10), static_cast<int>(8 + std::sin(a) * 12),
             chain[2]);
        s.px(static_cast<int>(16 - std::cos(a) * 10), static_cast<int>(8 + std::sin(a) * 12),
             chain[3]);
    }
    // The pendant hangs at y 22, just below the chain's lowest point. round gives a ringed disc;
    // otherwise it is a diamond from y 17 to 28 with a White glint.
    if (round) {
        s.disc(16, 22, 4.5f, chain[2]);
        s.disc(16, 22, 2.5f, gem);
    } else {
        s.polygon({{16, 17}, {20, 22}, {16, 28}, {12, 22}}, gem);
        s.px(15, 21, pal::White);
    }
}

// shape 0 gives a round shield with an iron boss and ignores emblem. shape 1 gives a kite shield
// with a cross emblem. Any other value gives a framed tower shield with crossed stripes.
void Shield(Cell& s, int shape, const Ramp& r, Rgb emblem) {
    if (shape == 0) {
        s.disc(16, 16, 12, r[1]);
        s.disc(16, 16, 10, r[2]);
        s.disc(16, 16, 3, pal::Iron[2]);
    } else if (shape == 1) {
        s.polygon({{5, 5}, {27, 5}, {27, 14}, {16, 29}, {5, 14}}, r[2]);
        s.rect(5, 5, 22, 2, r[3]);
        s.polygon({{14, 9},
                   {18, 9},
                   {18, 13},
                   {22, 13},
                   {22, 16},
                   {18, 16},
                   {18, 22},
                   {14, 22},
                   {14, 16},
                   {10, 16},
                   {10, 13},
                   {14, 13}},
                  emblem);
    } else {
        s.rect(7, 3, 18, 26, r[2]);
        s.frame(7, 3, 18, 26, r[0]);
        s.rect(15, 3, 2, 26, emblem);
        s.rect(7, 14, 18, 2, emblem);
    }
}

// The second boot (k 1) sits 12 pixels right and 2 lower. Each boot is a 7-wide shaft with an
// 11-wide foot at its bottom that extends to the right, plus a top band in r[3] and a one-row sole
// in r[0].
void Boots(Cell& s, const Ramp& r) {
    for (int k : {0, 1}) {
        const int x = 5 + k * 12;
        s.rect(x, 8 + k * 2, 7, 14, r[2]);
        s.rect(x, 20 + k * 2, 11, 6, r[2]);
        s.rect(x, 8 + k * 2, 7, 2, r[3]);
        s.rect(x, 25 + k * 2, 11, 1, r[0]);
    }
}

// The gloves sit at x 4 and 17, with the second 2 rows lower. The four 2-pixel fingers alternate
// shades by f % 2, and f % 3 is 0 for the outer two, which start a row lower. The first glove's
// fingers shift one pixel right, so they span x 5 to 12 inside its 4 to 13 palm.
void Gloves(Cell& s, const Ramp& r) {
    for (int k : {0, 1}) {
        const int x = 4 + k * 13;
        s.rect(x, 12 + k * 2, 10, 12, r[2]);
        for (int f = 0; f < 4; ++f) {
            s.rect(x + f * 2 + (k ? 0 : 1), 7 + k * 2 + (f % 3 ? 0 : 1), 2, 6, r[f % 2 ? 1 : 2]);
        }
        // The cuff is one pixel wider than the palm on each side.
        s.rect(x - 1, 21 + k * 2, 12, 3, r[1]);
    }
}

// A waistband sits over two legs. The left leg narrows at the ankle from 7 to 6 pixels, and the
// right does the same by starting at 18. plates adds knee discs at row 17.
void Legs(Cell& s, const Ramp& r, bool plates) {
    s.rect(8, 4, 16, 5, r[1]);
    s.polygon({{8, 8}, {15, 8}, {14, 28}, {8, 28}}, r[2]);
    s.polygon({{17, 8}, {24, 8}, {24, 28}, {18, 28}}, r[2]);
    s.rect(9, 9, 2, 18, r[3]);
    if (plates) {
        s.disc(11, 17, 2.5f, r[3]);
        s.disc(21, 17, 2.5f, r[3]);
    }
}

} // namespace

// Registers each gear item under its name. item copies the painting lambda into the stored drawer,
// which passes it to Outlined together with the cell when it is called.
void AddGearItems(Drawers& d) {
    auto item = [&d](const char* name, auto paint) {
        d.items[name] = [paint](Cell& c) { Outlined(c, paint); };
    };
    item("dagger", [](Cell& s) { Blade(s, 11, 2.5f, pal::Iron, false); });
    item("short_sword", [](Cell& s) { Blade(s, 17, 3, pal::Iron, false); });
    item("long_sword", [](Cell& s) { Blade(s, 23, 3, pal::Iron, true); });
    item("great_sword", [](Cell& s) { Blade(s, 25, 4.5f, pal::Silver, true); });
    item("hand_axe", [](Cell& s) {
        s.thickLine(9, 27, 20, 8, 2.4f, pal::Wood[2]);
        s.polygon({{17, 6}, {26, 4}, {28, 14}, {21, 14}}, pal::Iron[2]);
        s.line(26, 5, 27, 13, pal::Iron[3]);
    });
    item("battle_axe", [](Cell& s) {
        Shaft(s, pal::WoodDark[2]);
        s.polygon({{20, 10}, {28, 2}, {30, 14}}, pal::Iron[2]);
        s.polygon({{20, 10}, {12, 2}, {8, 12}}, pal::Iron[1]);
    });
    item("mace", [](Cell& s) {
        s.thickLine(8, 27, 19, 12, 2.4f, pal::Wood[1]);
        s.disc(21, 10, 5, pal::Iron[2]);
        // Four 2 by 2 spikes sit 7 pixels from the head's centre (21,10) along the axes, just
        // outside its radius of 5.
        for (auto [x, y] : {std::pair{21, 3}, {28, 10}, {21, 17}, {14, 10}}) {
            s.rect(x - 1, y - 1, 2, 2, pal::Iron[1]);
        }
    });
    item("war_hammer", [](Cell& s) {
        Shaft(s, pal::Wood[1]);
        s.polygon({{14, 6}, {22, 0}, {30, 10}, {22, 16}}, pal::Iron[2]);
        s.line(15, 6, 22, 1, pal::Iron[3]);
    });
    item("spear", [](Cell& s) {
        s.thickLine(4, 29, 22, 10, 2, pal::Wood[2]);
        s.polygon({{20, 9}, {29, 2}, {24, 12}}, pal::Iron[2]);
    });
    item("staff", [](Cell& s) {
        s.thickLine(6, 28, 24, 7, 2.6f, pal::Wood[2]);
        s.disc(25, 6, 3.5f, {120, 200, 255});
        s.px(24, 5, pal::White);
    });
    item("wand", [](Cell& s) {
        s.thickLine(8, 25, 21, 12, 2, pal::WoodDark[3]);
        s.disc(22, 10, 2.8f, {240, 120, 240});
        s.px(22, 4, pal::Yellow[3]);
        s.px(27, 9, pal::Yellow[3]);
        s.px(26, 5, pal::Yellow[3]);
    });
    item("bow", [](Cell& s) {
        // The limb is 25 dots pushed out by bend, a parabola that is 8 at the grip (i 0) and 0 at
        // the tips (i ±12). The 0.7 factors turn the curve 45 degrees: i 0 lands at (21.6,21.6), i
        // 12 at (24.4,7.6) and i -12 at (7.6,24.4), and the string line joins the two tips.
        for (int i = -12; i <= 12; ++i) {
            const float bend = 8.0f * (1.0f - i * i / 144.0f);
            s.thickLine(16 + i * 0.7f + bend * 0.7f, 16 - i * 0.7f + bend * 0.7f,
                        16 + i * 0.7f + bend * 0.7f, 16 - i * 0.7f + bend * 0.7f, 2.2f,
                        pal::Wood[2]);
        }
        s.line(8, 24, 24, 8, pal::Bone[3]);
    });
    item("crossbow", [](Cell& s) {
        // The crossbow points up. A vertical stock crosses the prod at row 12, the string runs
        // back from both prod ends to (16,20), and the bolt tip sits above the stock.
        s.thickLine(16, 28, 16, 8, 3, pal::Wood[1]);
        s.thickLine(5, 12, 27, 12, 2, pal::Iron[1]);
        s.line(5, 13, 16, 20, pal::Bone[3]);
        s.line(27, 13, 16, 20, pal::Bone[3]);
        s.polygon({{14, 8}, {18, 8}, {16, 4}}, pal::Iron[3]);
    });
    item("club", [](Cell& s) {
        s.thickLine(8, 27, 22, 9, 3, pal::Wood[1]);
        // A second line, 6.5 wide, over the upper half forms the head of the club.
        s.thickLine(16, 17, 23, 8, 6.5f, pal::Wood[2]);
        s.px(19, 12, pal::Wood[0]);
    });
    item("cloth_robe", [](Cell& s) { Armour(s, pal::Cloth, true, Clear); });
    item("leather_armor", [](Cell& s) { Armour(s, pal::Leather, false, pal::Leather[0]); });
    item("chain_mail", [](Cell& s) {
        Armour(s, pal::Iron, false, Clear);
        // Rows 9, 13, 17, 21 and 25 (y % 4 == 1) start at x 8 and the others at x 7, so the links
        // stagger. Only positions equal to Iron[2], the body fill, change, which leaves the hem
        // band, neckline and chest stripe alone.
        for (int y = 7; y < 26; y += 2) {
            for (int x = 7 + (y % 4 == 1 ? 1 : 0); x < 25; x += 2) {
                if (s.at(x, y) == pal::Iron[2]) {
                    s.px(x, y, pal::Iron[1]);
                }
            }
        }
    });
    item("plate_armor", [](Cell& s) { Armour(s, pal::Silver, false, pal::Gold[2]); });
    item("mage_robe", [](Cell& s) {
        Armour(s, pal::Blue, true, pal::Gold[2]);
        // Each star is a Yellow[3] pixel with Yellow[2] neighbours to its right and below.
        for (auto [x, y] : {std::pair{14, 14}, {20, 19}, {11, 22}, {18, 11}}) {
            s.px(x, y, pal::Yellow[3]);
            s.px(x + 1, y, pal::Yellow[2]);
            s.px(x, y + 1, pal::Yellow[2]);
        }
    });
    item("leather_cap", [](Cell& s) {
        // The cap is a full ellipse whose lower part is then painted Clear, leaving a dome that
        // rests on the brim band drawn next. Both helmets use the same method.
        s.ellipse(16, 19, 11, 10, pal::Leather[2]);
        s.rect(4, 19, 24, 10, Clear);
        s.rect(4, 19, 24, 3, pal::Leather[1]);
        s.rect(15, 9, 2, 10, pal::Leather[0]);
    });
    item("iron_helmet", [](Cell& s) {
        s.ellipse(16, 17, 11, 12, pal::Iron[2]);
        s.rect(4, 17, 24, 12, Clear);
        // A face guard below the dome is crossed by an Ink visor slit and a nose strip. The rect
        // at (9,8) is an Iron[3] patch on the dome.
        s.rect(5, 17, 22, 9, pal::Iron[2]);
        s.rect(9, 17, 14, 3, pal::Ink);
        s.rect(15, 17, 2, 8, pal::Iron[1]);
        s.rect(9, 8, 3, 7, pal::Iron[3]);
    });
    item("horned_helmet", [](Cell& s) {
        s.ellipse(16, 20, 10, 10, pal::Iron[1]);
        s.rect(5, 20, 22, 10, Clear);
        s.rect(6, 20, 20, 5, pal::Iron[1]);
        s.rect(6, 20, 20, 2, pal::Gold[2]);
        // The horns rise outward from each side of the band, mirrored about x 16.
        s.thickLine(7, 16, 3, 6, 3, pal::Bone[3]);
        s.thickLine(25, 16, 29, 6, 3, pal::Bone[3]);
    });
    item("wizard_hat", [](Cell& s) {
        s.ellipse(16, 25, 14, 4, pal::Blue[1]);
        s.polygon({{9, 25}, {23, 25}, {20, 3}}, pal::Blue[2]);
        s.rect(9, 21, 14, 3, pal::Gold[2]);
        s.px(17, 13, pal::Yellow[3]);
    });
    // The shape codes are 0 for both round shields, 1 for kite and 2 for tower.
    item("wooden_shield", [](Cell& s) { Shield(s, 0, pal::Wood, Clear); });
    item("iron_shield", [](Cell& s) { Shield(s, 0, pal::Iron, Clear); });
    item("kite_shield", [](Cell& s) { Shield(s, 1, pal::Blue, pal::Gold[2]); });
    item("tower_shield", [](Cell& s) { Shield(s, 2, pal::Red, pal::Gold[2]); });
    item("leather_boots", [](Cell& s) { Boots(s, pal::Leather); });
    item("iron_boots", [](Cell& s) { Boots(s, pal::Iron); });
    item("leather_gloves", [](Cell& s) { Gloves(s, pal::Leather); });
    item("iron_gauntlets", [](Cell& s) { Gloves(s, pal::Iron); });
    item("cloth_trousers", [](Cell& s) { Legs(s, pal::Cloth, false); });
    item("leather_leggings", [](Cell& s) { Legs(s, pal::Leather, false); });
    item("iron_greaves", [](Cell& s) { Legs(s, pal::Iron, true); });
    item("leather_wristband", [](Cell& s) {
        s.ellipse(16, 16, 11, 8, pal::Leather[2]);
        s.ellipse(16, 16, 7, 4, Clear);
        s.px(9, 14, pal::Gold[3]);
        s.px(23, 14, pal::Gold[3]);
    });
    item("silver_bracer", [](Cell& s) {
        s.rect(7, 8, 18, 16, pal::Silver[2]);
        s.rect(7, 8, 18, 2, pal::Silver[3]);
        s.rect(7, 22, 18, 2, pal::Silver[0]);
        s.disc(16, 16, 3, pal::Blue[2]);
    });
    item("gold_ring", [](Cell& s) { Ring(s, pal::Gold, Clear); });
    item("silver_ring", [](Cell& s) { Ring(s, pal::Silver, Clear); });
    item("ruby_ring", [](Cell& s) { Ring(s, pal::Gold, pal::Red[2]); });
    item("sapphire_ring", [](Cell& s) { Ring(s, pal::Silver, pal::Blue[2]); });
    item("emerald_ring", [](Cell& s) { Ring(s, pal::Gold, pal::Green[2]); });
    item("gold_amulet", [](Cell& s) { Necklace(s, pal::Gold, pal::Gold[3], true); });
    item("silver_pendant", [](Cell& s) { Necklace(s, pal::Silver, pal::Blue[3], false); });
    item("ruby_necklace", [](Cell& s) { Necklace(s, pal::Gold, pal::Red[2], false); });
}

} // namespace art
