/*
 * Draws one frame of a humanoid sprite from a Look. Weapon, body, head and shield are painted into
 * a private Layer, which is then shaded and outlined on its own, so those passes only ever see the
 * figure. The target cell first gets a ground shadow, then the blitted figure, shifted one pixel
 * towards its facing when attacking, and for most melee attacks a pale swing trail on top. The
 * Pose rows derived from k.drop are shared with Body and Head, and the hand point chosen in
 * DrawFigure matches where Body ends the weapon arm. Up views draw the weapon before the body so
 * the body hides it.
 */
#include "figure.h"

#include "kit.h"

#include <cmath>

namespace art {

namespace {

// A channel of 100 becomes 72 here and 125 in Light.
Rgb Dark(Rgb c) {
    return Scale(c, 0.72f);
}
Rgb Light(Rgb c) {
    return Scale(c, 1.25f);
}

// Cell rows at which the body parts start; DrawFigure derives them from k.drop.
struct Pose {
    int head; // centre row of the head
    int torsoTop;
    int legsTop;
    int lunge; // attack: body leans towards the facing direction
};

// (hx, hy) is the hand and (dx, dy) the aim, normalised so that at(t) lies t pixels along the aim;
// negative t reaches behind the hand. (px, py) is the aim turned a quarter turn and is used for
// cross pieces and widths.
void DrawWeapon(Cell& s, const Look& k, float hx, float hy, float dx, float dy, bool attack) {
    const float len = std::sqrt(dx * dx + dy * dy);
    dx /= len;
    dy /= len;
    const float px = -dy, py = dx; // across the shaft
    auto at = [&](float t) { return std::pair{hx + dx * t, hy + dy * t}; };
    auto shaft = [&](float from, float to, float width, Rgb col) {
        const auto [x0, y0] = at(from);
        const auto [x1, y1] = at(to);
        s.thickLine(x0, y0, x1, y1, width, col);
    };
    switch (k.weapon) {
    case Weapon::None:
        return;
    case Weapon::Sword:
    case Weapon::Dagger: {
        // The grip runs from -2 to 0 and the blade from 1 to 12 (6 for a dagger), with a thinner
        // highlight inside it and a 6-pixel guard across at 0.5.
        const float blade = k.weapon == Weapon::Sword ? 12.0f : 6.0f;
        shaft(-2, 0, 2, pal::Leather[1]);
        shaft(1, blade, 2.2f, pal::Iron[2]);
        shaft(1.5f, blade - 1, 0.9f, pal::Iron[3]);
        const auto [gx, gy] = at(0.5f);
        s.thickLine(gx - px * 3, gy - py * 3, gx + px * 3, gy + py * 3, 1.6f, pal::Gold[2]);
        break;
    }
    case Weapon::Staff:
    case Weapon::Cane: {
        const bool staff = k.weapon == Weapon::Staff;
        // A staff runs from -7 to 13, with an orb of radius 2.6 in the weaponTip colour at 13.5
        // and a lighter pixel up and to the left. A cane stops at 8.
        shaft(-7, staff ? 13 : 8, 2, pal::Wood[2]);
        if (staff) {
            const auto [ox, oy] = at(13.5f);
            s.disc(ox, oy, 2.6f, k.weaponTip);
            s.px(static_cast<int>(ox) - 1, static_cast<int>(oy) - 1, Light(k.weaponTip));
        }
        break;
    }
    case Weapon::Spear:
    case Weapon::Pitchfork: {
        shaft(-8, 13, 1.8f, pal::Wood[1]);
        const auto [tx, ty] = at(13);
        if (k.weapon == Weapon::Spear) {
            // The triangular head spans 2 pixels either side of the tip and reaches 5 beyond it.
            s.polygon({{tx + px * 2, ty + py * 2},
                       {tx + dx * 5, ty + dy * 5},
                       {tx - px * 2, ty - py * 2}},
                      pal::Iron[2]);
        } else {
            // A 6-pixel crossbar at the tip carries three tines at -3, 0 and 3 across, each 4
            // pixels long.
            s.thickLine(tx - px * 3, ty - py * 3, tx + px * 3, ty + py * 3, 1.5f, pal::Iron[1]);
            for (int p = -1; p <= 1; ++p) {
                s.thickLine(tx + px * 3 * p, ty + py * 3 * p, tx + px * 3 * p + dx * 4,
                            ty + py * 3 * p + dy * 4, 1.2f, pal::Iron[2]);
            }
        }
        break;
    }
    case Weapon::Axe: {
        shaft(-2, 10, 2, pal::Wood[1]);
        const auto [tx, ty] = at(8);
        // A four-cornered blade around the point 8 along, reaching 5 to 6 pixels out on one side
        // only.
        s.polygon({{tx, ty},
                   {tx + px * 5 - dx * 3, ty + py * 5 - dy * 3},
                   {tx + px * 6 + dx * 3, ty + py * 6 + dy * 3},
                   {tx + dx * 2, ty + dy * 2}},
                  pal::Iron[2]);
        break;
    }
    case Weapon::Mace:
    case Weapon::Club:
    case Weapon::Hammer: {
        shaft(-2, 9, 2, pal::Wood[1]);
        const auto [tx, ty] = at(9);
        // The head sits at 9. A mace is a disc of radius 3 with one darker pixel 4 further on, a
        // club is a 4.5-wide thickening from 4 to 10, and a hammer is an 8-pixel bar across.
        if (k.weapon == Weapon::Mace) {
            s.disc(tx, ty, 3, pal::Iron[2]);
            s.px(static_cast<int>(tx + dx * 4), static_cast<int>(ty + dy * 4), pal::Iron[1]);
        } else if (k.weapon == Weapon::Club) {
            shaft(4, 10, 4.5f, pal::Wood[2]);
        } else {
            s.thickLine(tx - px * 4, ty - py * 4, tx + px * 4, ty + py * 4, 4, pal::Iron[1]);
        }
        break;
    }
    case Weapon::Bow: {
        // The bow stands across the direction of aim, bent towards it.
        for (int i = -8; i <= 8; ++i) {
            // The bend is 3 at the middle, 0 at both ends (i = ±8) and 2.25 at i = ±4, pushing the
            // limbs towards the aim while the string runs straight between the ends.
            const float bend = 3.0f * (1.0f - (i * i) / 64.0f);
            s.px(static_cast<int>(std::lround(hx + px * i + dx * bend)),
                 static_cast<int>(std::lround(hy + py * i + dy * bend)), pal::Wood[2]);
        }
        s.line(static_cast<int>(hx + px * 8), static_cast<int>(hy + py * 8),
               static_cast<int>(hx - px * 8), static_cast<int>(hy - py * 8), pal::Bone[3]);
        // Only the attack frame shows an arrow, running from -4 to 8 with an iron tip pixel.
        if (attack) {
            shaft(-4, 8, 1, pal::Wood[3]);
            const auto [ax, ay] = at(8);
            s.px(static_cast<int>(ax), static_cast<int>(ay), pal::Iron[3]);
        }
        break;
    }
    }
}

// The trail of a swing: a pale arc behind the weapon.
void Swoosh(Cell& c, float cx, float cy, float r, float a0, float a1) {
    // Angles are in radians with y pointing down, so they turn clockwise on screen: 0.5 to 2.4
    // sweeps below the centre from right to left. A point is plotted every 0.05 radians.
    const Rgb trail{250, 246, 220};
    for (float a = a0; a <= a1; a += 0.05f) {
        c.px(static_cast<int>(std::lround(cx + std::cos(a) * r)),
             static_cast<int>(std::lround(cy + std::sin(a) * r)), trail);
    }
}

void Head(Cell& s, const Look& k, Dir dir, float cx, float cy) {
    const Rgb hair = k.hairColour;
    const Rgb skin = k.skin[2];
    // Ears go first so the head ellipse covers their roots.
    if (k.pointyEars) {
        s.polygon({{cx - 4, cy - 1}, {cx - 9, cy - 4}, {cx - 4, cy + 2}}, k.skin[1]);
        s.polygon({{cx + 4, cy - 1}, {cx + 9, cy - 4}, {cx + 4, cy + 2}}, k.skin[1]);
    }
    // Hair hanging behind the head is drawn before the head ellipse so the head overlaps it.
    if (dir == Up && k.hair == Hair::Long) {
        s.rect(static_cast<int>(cx) - 5, static_cast<int>(cy), 11, 8, hair);
    }
    if (dir == Left && k.hair == Hair::Long) {
        s.rect(static_cast<int>(cx) + 1, static_cast<int>(cy), 5, 8, hair);
    }
    if (dir == Up && k.hair == Hair::Ponytail) {
        s.rect(static_cast<int>(cx) - 1, static_cast<int>(cy) + 2, 3, 8, hair);
    }
    if (dir == Left && k.hair == Hair::Ponytail) {
        s.thickLine(cx + 4, cy - 2, cx + 7, cy + 6, 2.5f, hair);
    }
    s.ellipse(cx, cy, 5.5f, 5.3f, skin);
    // Hair: a cap over the top, the whole back of the head from behind.
    if (k.hair != Hair::Bald && !k.bones) {
        // Only pixels still in the head's skin colour inside a 13 x 13 box become hair. From
        // behind, every such pixel is covered. From the front, only pixels more than 1.5 above the
        // centre are covered, plus the sides for long hair. In profile the back half is covered as
        // well, right of centre because the figure faces left. Every third column is darker.
        for (int y = static_cast<int>(cy) - 6; y <= static_cast<int>(cy) + 6; ++y) {
            for (int x = static_cast<int>(cx) - 6; x <= static_cast<int>(cx) + 6; ++x) {
                if (s.empty(x, y) || s.at(x, y) != skin) {
                    continue;
                }
                const float fy = y + 0.5f - cy, fx = x + 0.5f - cx;
                bool covered = false;
                if (dir == Up) {
                    covered = true;
                } else if (dir == Down) {
                    covered = fy < -1.5f || (k.hair == Hair::Long && std::abs(fx) > 3.5f);
                } else {
                    covered = fy < -1.5f || fx > 0.5f;
                }
                if (covered) {
                    s.px(x, y, x % 3 == 0 ? Dark(hair) : hair);
                }
            }
        }
        // Long hair seen from the front also falls down both sides of the face.
        if (k.hair == Hair::Long && dir == Down) {
            s.rect(static_cast<int>(cx) - 6, static_cast<int>(cy), 2, 7, hair);
            s.rect(static_cast<int>(cx) + 5, static_cast<int>(cy), 2, 7, hair);
        }
        if (k.hair == Hair::Bun) {
            s.disc(cx + (dir == Left ? 3 : 0), cy - 5.5f, 2.5f, hair);
        }
        if (k.hair == Hair::Spiky) {
            for (int i = -4; i <= 4; i += 2) {
                s.px(static_cast<int>(cx) + i, static_cast<int>(cy) - 6, hair);
            }
        }
    }
    // Face.
    const int iy = static_cast<int>(cy) + 1;
    if (dir == Down) {
        const int ex0 = static_cast<int>(cx) - 3, ex1 = static_cast<int>(cx) + 2;
        // A skull gets 2 x 2 eye sockets and a dotted row of teeth three rows lower. A living face
        // gets 1 x 2 eyes and a mouth pixel in skin[0].
        if (k.bones) {
            s.rect(ex0 - 1, iy - 1, 2, 2, pal::Ink);
            s.rect(ex1, iy - 1, 2, 2, pal::Ink);
            for (int x = static_cast<int>(cx) - 2; x <= static_cast<int>(cx) + 2; x += 2) {
                s.px(x, iy + 3, pal::Ink);
            }
        } else {
            s.rect(ex0, iy - 1, 1, 2, pal::Ink);
            s.rect(ex1, iy - 1, 1, 2, pal::Ink);
            s.px(static_cast<int>(cx), iy + 2, k.skin[0]);
        }
        if (k.tusks) {
            s.px(ex0, iy + 3, pal::White);
            s.px(ex1 + 1, iy + 3, pal::White);
        }
    } else if (dir == Left) {
        const int ex = static_cast<int>(cx) - 3;
        s.rect(ex, iy - 1, 1, 2, pal::Ink);
        if (k.bones) {
            s.rect(ex - 1, iy - 1, 2, 2, pal::Ink);
        }
        // With cx = 15, this pixel's centre is 5.5 left of the head's centre and 2.5 below it.
        // That is just outside the ellipse, so it juts out of the profile.
        s.px(static_cast<int>(cx) - 6, iy + 1, k.skin[2]); // nose
        if (k.tusks) {
            s.px(static_cast<int>(cx) - 5, iy + 3, pal::White);
        }
    }
    if (k.beard && dir != Up) {
        // In profile the beard moves 2 pixels to the left, under the face.
        const float bx = dir == Left ? cx - 2 : cx;
        s.polygon({{bx - 4, cy + 2}, {bx + 4, cy + 2}, {bx + 1, cy + 9}, {bx - 1, cy + 9}},
                  k.beardColour);
    }
    // Headgear.
    const Rgb hat = k.hatColour;
    switch (k.hat) {
    case Hat::None:
        break;
    case Hat::Hood:
        // The hood is a disc of radius 6.5 around the head with a face hole of radius 4, centred
        // 1.5 below the centre and 3 to the left in profile. No hole is cut from behind. Rows more
        // than 3 above the centre are lighter.
        for (int y = static_cast<int>(cy) - 7; y <= static_cast<int>(cy) + 7; ++y) {
            for (int x = static_cast<int>(cx) - 7; x <= static_cast<int>(cx) + 7; ++x) {
                const float fx = (x + 0.5f - cx) / 6.5f, fy = (y + 0.5f - cy) / 6.5f;
                if (fx * fx + fy * fy > 1) {
                    continue;
                }
                const float ox = (x + 0.5f - (dir == Left ? cx - 3 : cx)) / 4.0f,
                            oy = (y + 0.5f - cy - 1.5f) / 4.0f;
                const bool face = dir != Up && ox * ox + oy * oy <= 1;
                if (!face) {
                    s.px(x, y, (y < cy - 3) ? Light(hat) : hat);
                }
            }
        }
        break;
    case Hat::Wizard:
        s.ellipse(cx, cy - 3, 8.5f, 2.2f, Dark(hat));
        // The cone's tip is at row 0, the top of the cell, and leans right; the band across its
        // base uses the weaponTip colour.
        s.polygon({{cx - 5, cy - 3}, {cx + 5, cy - 3}, {cx + (dir == Left ? 5.0f : 3.0f), 0}}, hat);
        s.rect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 5, 9, 1, k.weaponTip);
        break;
    case Hat::Helmet:
    case Hat::Horned:
        // Only rows above the centre row are filled, giving the upper half of a disc of radius
        // 6.2. A rim follows on row cy - 1, plus a nose guard from the front.
        for (int y = static_cast<int>(cy) - 7; y < static_cast<int>(cy); ++y) {
            for (int x = static_cast<int>(cx) - 7; x <= static_cast<int>(cx) + 7; ++x) {
                const float fx = (x + 0.5f - cx) / 6.2f, fy = (y + 0.5f - cy) / 6.2f;
                if (fx * fx + fy * fy <= 1) {
                    s.px(x, y, y < cy - 4 ? Light(hat) : hat);
                }
            }
        }
        s.rect(static_cast<int>(cx) - 6, static_cast<int>(cy) - 1, 13, 1, Dark(hat));
        if (dir == Down) {
            s.rect(static_cast<int>(cx), static_cast<int>(cy) - 1, 1, 3, Dark(hat));
        }
        if (k.hat == Hat::Horned) {
            s.thickLine(cx - 5, cy - 3, cx - 9, cy - 8, 2, pal::Bone[3]);
            // The far horn is hidden in profile.
            if (dir != Left) {
                s.thickLine(cx + 5, cy - 3, cx + 9, cy - 8, 2, pal::Bone[3]);
            }
        }
        break;
    case Hat::Crown:
        s.rect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 6, 9, 3, pal::Gold[2]);
        // Three points at -4, 0 and 4, and a red stone in the middle of the band.
        for (int i = -4; i <= 4; i += 4) {
            s.px(static_cast<int>(cx) + i, static_cast<int>(cy) - 7, pal::Gold[3]);
        }
        s.px(static_cast<int>(cx), static_cast<int>(cy) - 5, pal::Red[2]);
        break;
    case Hat::Straw:
        s.ellipse(cx, cy - 3, 9.5f, 2.6f, hat);
        s.ellipse(cx, cy - 5, 5, 3, Light(hat));
        s.rect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 4, 9, 1, pal::Red[1]);
        break;
    case Hat::Cap:
        s.ellipse(cx, cy - 3.5f, 5.8f, 3, hat);
        // The peak follows the facing: a dark band under the brim from the front, and a stub out
        // to the left in profile.
        if (dir == Down) {
            s.rect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 2, 9, 1, Dark(hat));
        } else if (dir == Left) {
            s.rect(static_cast<int>(cx) - 8, static_cast<int>(cy) - 3, 4, 1, Dark(hat));
        }
        break;
    case Hat::Mask:
        // A band across the eyes with white eye holes from the front and in profile; from behind,
        // only the band.
        if (dir == Down) {
            s.rect(static_cast<int>(cx) - 5, iy - 2, 11, 3, hat);
            s.rect(static_cast<int>(cx) - 3, iy - 1, 1, 1, pal::White);
            s.rect(static_cast<int>(cx) + 2, iy - 1, 1, 1, pal::White);
        } else if (dir == Left) {
            s.rect(static_cast<int>(cx) - 6, iy - 2, 8, 3, hat);
            s.px(static_cast<int>(cx) - 3, iy - 1, pal::White);
        } else {
            s.rect(static_cast<int>(cx) - 5, iy - 2, 11, 2, hat);
        }
        break;
    }
}

// Front and back views use fixed columns widened symmetrically by girth: legs at 12 to 14 and 17
// to 19, the torso from 11 - g, and the arms outside it. The feet end on row 28, one above bottom.
void Body(Cell& s, const Look& k, Dir dir, Frame frame, const Pose& p) {
    const int g = k.girth;
    const bool walk = frame == Walking;
    const Rgb tunic = k.tunic;
    const int bottom = 29;
    if (dir != Left) {
        // Legs, then the cape behind the body when seen from the front.
        const int lift = walk ? 2 : 0;
        // From the front, the cape shows only as a darker slab behind the body.
        if (k.cape != Clear && dir == Down) {
            s.rect(10 - g, p.torsoTop + 1, 12 + 2 * g, bottom - p.torsoTop - 2, Dark(k.cape));
        }
        if (!k.robe) {
            s.rect(12, p.legsTop, 3, bottom - p.legsTop, k.legs);
            s.rect(17, p.legsTop, 3, bottom - p.legsTop - lift, Dark(k.legs));
            s.rect(12, bottom - 2, 4 - (dir == Up ? 1 : 0), 2, k.boots);
            s.rect(17, bottom - 2 - lift, 4 - (dir == Up ? 1 : 0), 2, k.boots);
        } else {
            // A robe hides the legs under a skirt, so only the boot tips show below it.
            s.rect(12, bottom - 1, 3, 1, k.boots);
            s.rect(17, bottom - 1 - lift, 3, 1, k.boots);
            s.polygon({{11.0f - g, static_cast<float>(p.legsTop - 1)},
                       {21.0f + g, static_cast<float>(p.legsTop - 1)},
                       {22.5f + g, bottom - 1.0f},
                       {9.5f - g, bottom - 1.0f}},
                      tunic);
            s.rect(10 - g, bottom - 2, 13 + 2 * g, 1, Dark(tunic));
        }
        s.rect(11 - g, p.torsoTop, 10 + 2 * g, p.legsTop - p.torsoTop, tunic);
        s.rect(11 - g, p.legsTop - 2, 10 + 2 * g, 1, k.belt);
        if (k.trim != Clear) {
            s.rect(13, p.torsoTop, 6, 1, k.trim);
            s.rect(11 - g, p.legsTop - 1, 10 + 2 * g, 1, k.trim);
        }
        if (k.apron != Clear && dir == Down) {
            s.rect(12 - g, p.torsoTop + 3, 8 + 2 * g, p.legsTop - p.torsoTop + 2, k.apron);
        }
        // Skeletons get dark rib lines on every other row and a spine column in the skin colour
        // down the middle.
        if (k.bones) {
            for (int y = p.torsoTop + 1; y < p.legsTop - 2; y += 2) {
                s.rect(12 - g, y, 8 + 2 * g, 1, pal::Ink);
            }
            s.rect(15, p.torsoTop, 2, p.legsTop - p.torsoTop, k.skin[2]);
        }
        // From behind, the cape is drawn after the torso and belt so it covers them.
        if (k.cape != Clear && dir == Up) {
            s.polygon({{10.0f - g, static_cast<float>(p.torsoTop)},
                       {22.0f + g, static_cast<float>(p.torsoTop)},
                       {23.0f + g, bottom - 1.0f},
                       {9.0f - g, bottom - 1.0f}},
                      k.cape);
            s.rect(15, p.torsoTop + 2, 1, bottom - p.torsoTop - 4, Dark(k.cape));
        }
        if (k.pack && dir == Up) {
            s.rect(11, p.torsoTop + 1, 10, 9, pal::Leather[2]);
            s.rect(11, p.torsoTop + 1, 10, 2, pal::Leather[3]);
        }
        // Arms swing against the legs; the weapon arm rises when attacking.
        const int armLen = 7;
        const int swingL = walk ? 1 : 0, swingR = walk ? -1 : 0;
        s.rect(8 - g, p.torsoTop + 1 + swingL, 3, armLen, tunic);
        s.rect(8 - g, p.torsoTop + armLen - 1 + swingL, 3, 2, k.skin[1]);
        // When attacking from behind, the weapon arm is raised above the shoulders with its hand
        // on rows torsoTop - 6 and - 5, matching the hand DrawFigure places at torsoTop - 5.5.
        if (!(frame == Attacking && dir == Up)) {
            s.rect(21 + g, p.torsoTop + 1 + swingR, 3, armLen, Dark(tunic));
            s.rect(21 + g, p.torsoTop + armLen - 1 + swingR, 3, 2, k.skin[1]);
        } else {
            s.rect(20 + g, p.torsoTop - 5, 3, 7, Dark(tunic));
            s.rect(20 + g, p.torsoTop - 6, 3, 2, k.skin[1]);
        }
        return;
    }
    // Seen from the side, facing left.
    if (k.cape != Clear) {
        // In profile the back is on the right, so the cape and pack sit right of the torso.
        s.polygon({{17.0f, static_cast<float>(p.torsoTop)},
                   {20.0f + g, static_cast<float>(p.torsoTop)},
                   {23.0f + g + (walk ? 1 : 0), bottom - 1.0f},
                   {17.0f, bottom - 1.0f}},
                  k.cape);
    }
    if (k.pack) {
        s.rect(18 + g, p.torsoTop + 1, 4, 9, pal::Leather[2]);
    }
    const float hip = static_cast<float>(p.legsTop) + 0.5f;
    if (!k.robe) {
        // Walking legs scissor from the hip, with the far leg darker; when standing, the two legs
        // overlap.
        if (walk) {
            s.thickLine(16.5f, hip, 20.5f, bottom - 1.5f, 3, Dark(k.legs));
            s.rect(19, bottom - 2, 4, 2, Dark(k.boots));
            s.thickLine(15.5f, hip, 11.5f, bottom - 1.5f, 3, k.legs);
            s.rect(9, bottom - 2, 4, 2, k.boots);
        } else {
            s.rect(15, p.legsTop, 3, bottom - p.legsTop, Dark(k.legs));
            s.rect(14, p.legsTop, 3, bottom - p.legsTop, k.legs);
            s.rect(12, bottom - 2, 5, 2, k.boots);
        }
    } else {
        s.rect(walk ? 10 : 12, bottom - 1, 4, 1, k.boots);
        if (walk) {
            s.rect(19, bottom - 1, 3, 1, Dark(k.boots));
        }
        s.polygon({{12.0f - g, static_cast<float>(p.legsTop - 1)},
                   {20.0f + g, static_cast<float>(p.legsTop - 1)},
                   {21.0f + g + (walk ? 1 : 0), bottom - 1.0f},
                   {(walk ? 9.5f : 11.0f) - g, bottom - 1.0f}},
                  tunic);
    }
    // The profile torso widens by the girth, half of it to the left.
    s.rect(12 - g / 2, p.torsoTop, 8 + g, p.legsTop - p.torsoTop, tunic);
    s.rect(12 - g / 2, p.legsTop - 2, 8 + g, 1, k.belt);
    if (k.apron != Clear) {
        s.rect(11 - g / 2, p.torsoTop + 3, 3, p.legsTop - p.torsoTop + 2, k.apron);
    }
    if (k.bones) {
        for (int y = p.torsoTop + 1; y < p.legsTop - 2; y += 2) {
            s.rect(13, y, 6 + g, 1, pal::Ink);
        }
    }
    // One arm in front: hangs, swings forward when walking, reaches out when attacking.
    const float sx = 16.0f, sy = p.torsoTop + 1.5f;
    float hx = 15.0f, hy = sy + 7.0f;
    if (walk) {
        hx = 12.5f;
        hy = sy + 6.0f;
    } else if (frame == Attacking) {
        hx = 9.0f;
        hy = sy + 2.0f;
    }
    s.thickLine(sx, sy, hx, hy, 3, Dark(tunic));
    s.disc(hx, hy, 1.5f, k.skin[1]);
}

} // namespace

void DrawFigure(Cell& c, const Look& k, Dir dir, Frame frame) {
    // drop lowers the head and torso fully but the leg tops only by half: drop 2 gives rows 11, 16
    // and 24, and drop 3 gives 12, 17 and 24 by integer division.
    Pose p{9 + k.drop, 14 + k.drop, 23 + k.drop / 2, 0};
    const bool attack = frame == Attacking;
    // The figure is built in its own layer, so shading and outlining never touch the shadow or
    // anything already in the target cell.
    Layer body;
    Cell& s = body.cell();
    const int g = k.girth;
    // Weapon held behind the body (back views) is drawn first.
    float hx = 0, hy = 0, dx = 0, dy = -1;
    // The hand is placed at the weapon arm's hand as Body draws it. The default aim (0, -1) points
    // straight up.
    if (dir == Down) {
        hx = 9.5f - g;
        hy = p.torsoTop + 7.5f + (frame == Walking ? 1 : 0);
        if (attack) {
            hx = 12.5f;
            hy = p.torsoTop + 9.5f;
            // DrawWeapon normalises the aim, so (0.7, 0.7) is a diagonal.
            dx = 0.7f;
            dy = 0.7f;
        }
    } else if (dir == Up) {
        hx = 22.5f + g;
        hy = p.torsoTop + 7.5f - (frame == Walking ? 1 : 0);
        if (attack) {
            hx = 21.5f + g;
            hy = p.torsoTop - 5.5f;
            dx = -0.35f;
            dy = -1;
        }
    } else {
        hx = 15.0f;
        hy = p.torsoTop + 8.5f;
        dx = -0.5f;
        dy = -1;
        if (frame == Walking) {
            hx = 12.5f;
            hy = p.torsoTop + 7.5f;
        } else if (attack) {
            hx = 9.0f;
            hy = p.torsoTop + 3.5f;
            dx = -1;
            dy = -0.15f;
        }
    }
    // For an idle bow the net result is an aim to the left in profile and to the right in every
    // other view.
    if (k.weapon == Weapon::Bow && !attack) {
        dx = dir == Left ? -1.0f : 0.0f;
        dy = dir == Left ? 0.0f : (dir == Up ? -1.0f : 1.0f);
        if (dir != Left) {
            dx = 1;
            dy = 0; // carried upright at the side
        }
    }
    if (dir == Up) {
        DrawWeapon(s, k, hx, hy, dx, dy, attack);
    }
    Body(s, k, dir, frame, p);
    Head(s, k, dir, dir == Left ? 15.0f : 16.0f, static_cast<float>(p.head));
    if (k.shield != Clear) {
        if (dir == Down) {
            s.ellipse(23.5f + g, p.torsoTop + 6.0f, 4, 5, k.shield);
            s.ellipse(23.5f + g, p.torsoTop + 6.0f, 1.5f, 2, pal::Gold[2]);
        } else if (dir == Left) {
            s.ellipse(11.0f, p.torsoTop + 5.5f, 2.2f, 5.5f, k.shield);
        } else {
            s.ellipse(8.5f - g, p.torsoTop + 5.0f, 2.5f, 4.5f, Dark(k.shield));
        }
    }
    // The other views add the weapon after the head and shield, so it shows in front.
    if (dir != Up) {
        DrawWeapon(s, k, hx, hy, dx, dy, attack);
    }
    // Eight sparks 0.785 radians apart at radius 4 surround the point 14 steps along the
    // unnormalised aim, near the staff's orb.
    if (attack && k.weapon == Weapon::Staff) {
        const float tx = hx + dx * 14, ty = hy + dy * 14;
        for (int i = 0; i < 8; ++i) {
            const float a = i * 0.785f;
            s.px(static_cast<int>(tx + std::cos(a) * 4), static_cast<int>(ty + std::sin(a) * 4),
                 Light(k.weaponTip));
        }
    }
    // Shading must run before outlining. Once the ink ring exists, the figure's edge pixels no
    // longer border empty pixels and would not be shaded.
    s.shadeSilhouette(0.12f);
    s.outline(pal::Ink);
    // The shadow goes onto the target first so the figure covers it.
    c.ellipse(16, 30, 7, 1.6f, pal::Shadow);
    // An attack shifts the figure one pixel towards its facing: left in profile, down when facing
    // down and up when facing up.
    const int lunge = attack ? 1 : 0;
    c.blit(s, false, dir == Left ? -lunge : 0, dir == Down ? lunge : (dir == Up ? -lunge : 0));
    // The trail is drawn after the blit, so it lies over the figure and is neither shaded nor
    // outlined. Bows, staffs and empty hands get none.
    if (attack && k.weapon != Weapon::None && k.weapon != Weapon::Bow &&
        k.weapon != Weapon::Staff) {
        if (dir == Down) {
            Swoosh(c, 16, p.torsoTop + 4.0f, 14, 0.5f, 2.4f);
        } else if (dir == Up) {
            Swoosh(c, 16, p.torsoTop + 2.0f, 15, 3.6f, 5.2f);
        } else {
            Swoosh(c, 14, p.torsoTop + 4.0f, 13, 2.4f, 3.9f);
        }
    }
}

} // namespace art
