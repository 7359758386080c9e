// Potions, keys, coins, scrolls and odds and ends.
#include "catalogue.h"
#include "kit.h"

namespace art {

namespace {

// large raises and widens the bulb so both sizes end near y 28.5: small uses r 7.5 centred at 21,
// and large uses r 9.5 centred at 19. The neck and cork move up with it, and poison adds a label.
void Potion(Cell& s, Rgb liquid, bool large, bool poison) {
    const float r = large ? 9.5f : 7.5f, cy = large ? 19.0f : 21.0f;
    s.rect(13, large ? 4 : 7, 6, 8, pal::Ice[2]);
    s.rect(12, large ? 3 : 6, 8, 3, pal::Wood[2]);
    s.disc(16, cy, r, pal::Ice[3]);
    s.disc(16, cy + 1, r - 1.5f, liquid);
    s.rect(static_cast<int>(16 - r), static_cast<int>(cy - r), static_cast<int>(2 * r),
           static_cast<int>(r * 0.6f), Clear);
    s.disc(16, cy, r, Clear);
    // redraw: glass, liquid in the lower two thirds, shine
    s.disc(16, cy, r, pal::Ice[2]);
    // The liquid fills rows from cy - 0.3r downward, inside radius r - 1 so a ring of glass stays
    // visible. Rows with dy below -0.2r use the liquid scaled by 1.3. In the small bottle the rows
    // run 18 to 28: row 18 (dy -2.5) is below -1.5 and gets the scaled tone, while row 19 (dy
    // -1.5) does not.
    for (int y = static_cast<int>(cy - r * 0.3f); y < cy + r; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // Distances are taken from pixel centres, hence the 0.5.
            const float dx = x + 0.5f - 16, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= (r - 1) * (r - 1)) {
                s.px(x, y, dy < -r * 0.2f ? Scale(liquid, 1.3f) : liquid);
            }
        }
    }
    // The shine covers rows 16 to 18 in the small bottle and 13 to 15 in the large one.
    s.rect(11, static_cast<int>(cy - r * 0.6f), 2, 3, pal::White);
    if (poison) {
        // The label sits one row below the bulb centre (row 22 small, 20 large) as a Bone box with
        // two Ink eyes.
        const int y = static_cast<int>(cy) + 1;
        s.rect(14, y, 5, 4, pal::Bone[3]);
        s.px(15, y + 1, pal::Ink);
        s.px(17, y + 1, pal::Ink);
    }
}

// The bow is a radius-6 disc at (9,10) with a radius-3 hole, which skull fills with Bone and two
// Ink dots. The shaft runs down-right to (26,27), and two teeth angle off near its end.
void Key(Cell& s, const pal::Ramp& r, bool skull) {
    s.disc(9, 10, 6, r[2]);
    s.disc(9, 10, 3, Clear);
    if (skull) {
        s.disc(9, 10, 3, pal::Bone[3]);
        s.px(8, 10, pal::Ink);
        s.px(10, 10, pal::Ink);
    }
    s.thickLine(12, 13, 26, 27, 3, r[2]);
    s.thickLine(22, 23, 26, 19, 2.5f, r[2]);
    s.thickLine(25, 26, 28, 23, 2.5f, r[2]);
    s.line(5, 7, 8, 5, r[3]);
}

// Coins are drawn in spot order, so later coins overlap earlier ones. count must be at most 7, the
// number of spots, and a count of 1 draws only the coin at (10,22). Each coin has a shadow one row
// lower in r[0] and an r[2] face. The face keeps an r[3] rim because r[2] is painted over most of
// the smaller r[3] ellipse.
void Coins(Cell& s, const pal::Ramp& r, int count) {
    const float spots[][2] = {{10, 22}, {20, 23}, {15, 18}, {24, 17}, {8, 16}, {16, 12}, {19, 27}};
    for (int i = 0; i < count; ++i) {
        const float x = spots[i][0], y = spots[i][1];
        s.ellipse(x, y + 1, 5.5f, 3.5f, r[0]);
        s.ellipse(x, y, 5.5f, 3.5f, r[2]);
        s.ellipse(x, y, 3.5f, 2, r[3]);
        s.ellipse(x, y, 2.5f, 1.2f, r[2]);
    }
}

void Scroll(Cell& s, Rgb seal, int rune) {
    s.rect(8, 7, 16, 19, pal::Plaster[2]);
    s.ellipse(16, 7, 9, 2.5f, pal::Plaster[1]);
    s.ellipse(16, 26, 9, 2.5f, pal::Plaster[0]);
    // The writing lines sit at rows 10, 13, 16 and 19. Odd rows are 3 shorter, so the lengths run
    // 12, 9, 12, 9.
    for (int y = 10; y < 22; y += 3) {
        s.rect(10, y, 12 - (y % 2) * 3, 1, pal::Cloth[0]);
    }
    s.disc(16, 17, 4.5f, seal);
    // The rune is drawn over the seal in the seal colour scaled by 1.5.
    const Rgb mark = Scale(seal, 1.5f);
    // Any rune outside 0 to 3, such as the 4 passed for scroll_poison, gets a plain dot.
    switch (rune) {
    case 0:
        s.polygon({{16, 13}, {19, 19}, {13, 19}}, mark);
        break; // flame
    case 1:
        s.line(13, 17, 19, 17, mark);
        s.line(16, 14, 16, 20, mark);
        s.line(14, 15, 18, 19, mark);
        break; // frost
    case 2:
        s.rect(15, 14, 2, 7, mark);
        s.rect(13, 16, 6, 2, mark);
        break; // cross
    // Three strokes form a zigzag.
    case 3:
        s.line(17, 13, 14, 17, mark);
        s.line(14, 17, 18, 17, mark);
        s.line(18, 17, 15, 21, mark);
        break;
    default:
        s.disc(16, 17, 2, mark);
        break;
    }
}

// The outline is drawn in col, the lower triangle scaled to 0.75 and the top facet to 1.35, plus a
// White glint.
void Gem(Cell& s, Rgb col) {
    s.polygon({{10, 12}, {14, 7}, {18, 7}, {22, 12}, {16, 25}}, col);
    s.polygon({{10, 12}, {22, 12}, {16, 25}}, Scale(col, 0.75f));
    s.polygon({{14, 7}, {18, 7}, {19, 12}, {13, 12}}, Scale(col, 1.35f));
    s.px(15, 9, pal::White);
}

} // namespace

// Registers the remaining items the same way as the gear items, passing each painting lambda to
// Outlined through the stored drawer.
void AddOtherItems(Drawers& d) {
    auto item = [&d](const char* name, auto paint) {
        d.items[name] = [paint](Cell& c) { Outlined(c, paint); };
    };
    item("sack", [](Cell& s) {
        s.ellipse(16, 20, 10, 9, pal::Cloth[2]);
        s.polygon({{12, 12}, {20, 12}, {22, 5}, {10, 5}}, pal::Cloth[2]);
        s.rect(11, 11, 10, 2, pal::Leather[0]);
        s.line(10, 15, 12, 26, pal::Cloth[3]);
    });
    // These colours are copied into each lambda's capture. Each poison triple is lower in every
    // channel than its normal counterpart.
    const Rgb hp{210, 40, 50}, mp{50, 90, 230}, sp{240, 200, 40};
    const Rgb badHp{90, 20, 60}, badMp{30, 30, 90}, badSp{50, 90, 30};
    item("potion_hp", [hp](Cell& s) { Potion(s, hp, false, false); });
    item("potion_mp", [mp](Cell& s) { Potion(s, mp, false, false); });
    item("potion_sp", [sp](Cell& s) { Potion(s, sp, false, false); });
    item("potion_hp_large", [hp](Cell& s) { Potion(s, hp, true, false); });
    item("potion_mp_large", [mp](Cell& s) { Potion(s, mp, true, false); });
    item("potion_sp_large", [sp](Cell& s) { Potion(s, sp, true, false); });
    item("poison_hp", [badHp](Cell& s) { Potion(s, badHp, false, true); });
    item("poison_mp", [badMp](Cell& s) { Potion(s, badMp, false, true); });
    item("poison_sp", [badSp](Cell& s) { Potion(s, badSp, false, true); });
    item("key_iron", [](Cell& s) { Key(s, pal::Iron, false); });
    item("key_gold", [](Cell& s) { Key(s, pal::Gold, false); });
    item("key_silver", [](Cell& s) { Key(s, pal::Silver, false); });
    item("key_skull", [](Cell& s) { Key(s, pal::StoneDark, true); });
    item("gold_coins", [](Cell& s) { Coins(s, pal::Gold, 7); });
    item("silver_coins", [](Cell& s) { Coins(s, pal::Silver, 5); });
    item("gold_coin", [](Cell& s) { Coins(s, pal::Gold, 1); });
    item("scroll_fire", [](Cell& s) { Scroll(s, pal::Red[1], 0); });
    item("scroll_ice", [](Cell& s) { Scroll(s, pal::Blue[1], 1); });
    item("scroll_heal", [](Cell& s) { Scroll(s, pal::Green[1], 2); });
    item("scroll_lightning", [](Cell& s) { Scroll(s, pal::Yellow[0], 3); });
    item("scroll_poison", [](Cell& s) { Scroll(s, pal::Purple[1], 4); });
    item("spellbook", [](Cell& s) {
        s.rect(6, 6, 20, 22, pal::Purple[1]);
        // The page edge shows on the right and the spine on the left, both over the cover.
        s.rect(24, 7, 3, 20, pal::Plaster[2]);
        s.rect(6, 6, 3, 22, pal::Purple[0]);
        s.disc(17, 16, 4, pal::Gold[2]);
        s.disc(17, 16, 2, pal::Purple[2]);
    });
    item("bread", [](Cell& s) {
        s.ellipse(16, 18, 12, 7, pal::Wood[3]);
        s.ellipse(16, 16, 10, 5, pal::Gold[1]);
        // Scoring cuts at x 10, 14, 18 and 22 each slant two pixels right over four rows.
        for (int x = 10; x < 24; x += 4) {
            s.line(x, 14, x + 2, 18, pal::Wood[2]);
        }
    });
    item("apple", [](Cell& s) {
        s.disc(16, 19, 8, pal::Red[2]);
        s.disc(13, 16, 2, pal::Red[3]);
        s.rect(16, 8, 1, 4, pal::Wood[0]);
        s.ellipse(19, 9, 3, 1.5f, pal::Green[2]);
    });
    item("fish", [](Cell& s) {
        s.ellipse(14, 16, 10, 5, pal::Silver[2]);
        s.polygon({{23, 16}, {29, 10}, {29, 22}}, pal::Silver[1]);
        // The eye is at x 8 and the tail on the right, so the fish faces left.
        s.px(8, 15, pal::Ink);
        s.line(10, 18, 20, 18, pal::Silver[3]);
    });
    item("meat", [](Cell& s) {
        // The bone is drawn first so the meat disc covers its inner end.
        s.thickLine(22, 22, 28, 28, 3, pal::Bone[3]);
        s.disc(14, 14, 9, pal::Brick[2]);
        s.disc(12, 12, 4, pal::Brick[3]);
    });
    item("gem_ruby", [](Cell& s) { Gem(s, pal::Red[2]); });
    item("gem_sapphire", [](Cell& s) { Gem(s, pal::Blue[2]); });
    item("gem_emerald", [](Cell& s) { Gem(s, pal::Green[2]); });
    item("letter", [](Cell& s) {
        s.rect(5, 9, 22, 15, pal::Plaster[3]);
        // The two flap lines meet at the seal centre (16,17).
        s.line(5, 9, 16, 17, pal::Plaster[0]);
        s.line(26, 9, 16, 17, pal::Plaster[0]);
        s.disc(16, 17, 3, pal::Red[1]);
    });
    item("torch", [](Cell& s) {
        s.thickLine(10, 28, 19, 12, 3, pal::Wood[1]);
        // Three flame layers shrink inward, from Fire[1] outside to a single Fire[3] pixel.
        s.disc(21, 9, 5, pal::Fire[1]);
        s.disc(21, 10, 3, pal::Fire[2]);
        s.px(21, 11, pal::Fire[3]);
    });
    item("pickaxe", [](Cell& s) {
        s.thickLine(8, 28, 20, 10, 2.4f, pal::Wood[1]);
        s.thickLine(8, 8, 28, 16, 3, pal::Iron[2]);
        s.line(9, 7, 22, 11, pal::Iron[3]);
    });
}

} // namespace art
