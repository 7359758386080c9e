// Monsters and animals. Upright ones reuse the figure; four-legged ones share one body plan.
#include "figure.h"
#include "kit.h"

#include <cmath>

namespace art {

namespace {

// Darker shade of any colour, from Scale with factor 0.7; Lt below passes 1.3, and nesting either
// one, as in Dk(Dk(c)) or Lt(Lt(c)), applies the factor twice.
Rgb Dk(Rgb c) {
    return Scale(c, 0.7f);
}
Rgb Lt(Rgb c) {
    return Scale(c, 1.3f);
}

// Parameters of the shared four-legged body plan. AddCreatureSprites fills it with positional
// brace lists in member order (body, belly, length, height, head, leg, tail, ears, snout, tusks,
// wings, horns, y), so reordering or inserting members silently shifts every beast's values.
struct Beast {
    Rgb body, belly;
    float length, height; // body ellipse (side view)
    float head;           // head radius
    float leg;            // leg length
    int tail;             // 0 none, 1 thin, 2 bushy, 3 stub
    bool ears = true, snout = true, tusks = false, wings = false, horns = false;
    // Rows grow downward, so a larger value sits lower in the cell; the rat uses 25 and the wolf
    // 19.
    float y = 21; // body centre row
};

// One leg as a 2.4-pixel stroke from the hip at (x, y) down len rows, with dx moving the foot
// sideways to make the walking stride.
void Leg(Cell& s, float x, float y, float dx, float len, Rgb col) {
    s.thickLine(x, y, x + dx, y + len, 2.4f, col);
}

// Every part goes onto a private Layer cell in back-to-front order; that cell is shaded and
// outlined as a whole, then the ground shadow is painted on c and the layer blitted over it. Left
// gets a side view, and every other direction takes the front view (Down) or the back view.
void DrawBeast(Cell& c, const Beast& b, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    const bool walk = f == Walking, attack = f == Attacking;
    // Walking swings paired legs 2.5 pixels in opposite directions; idle and attack frames keep
    // them straight.
    const float step = walk ? 2.5f : 0.0f;
    const float rx = b.length / 2, ry = b.height / 2;
    const float by = b.y;
    if (dir == Left) {
        const float lunge = attack ? -3.0f : 0.0f;
        // The head sits past the left end of the body. Wolf: rx 8.5 and head 4.5 give hx = 16 -
        // 8.5 - 1.35 = 6.15, and the attack lunge of -3 takes it to 3.15; hy = 19 - 4 x 0.7 =
        // 16.2, dropped 2 rows when attacking.
        const float hx = 16 - rx - b.head * 0.3f + lunge,
                    hy = by - ry * 0.7f + (attack ? 2.0f : 0.0f);
        if (b.wings) {
            s.polygon({{16, by - ry}, {22, by - ry - 10 + (walk ? 6 : 0)}, {26, by - ry - 2}},
                      Dk(b.body));
        }
        // Far legs darker, near legs in front.
        Leg(s, 16 - rx + 3, by, step, b.leg + ry * 0.5f, Dk(b.body));
        Leg(s, 16 + rx - 3, by, -step, b.leg + ry * 0.5f, Dk(b.body));
        // The body takes only half the lunge, so the head reaches further forward than the torso.
        s.ellipse(16 + lunge / 2, by, rx, ry, b.body);
        s.ellipse(16 + lunge / 2, by + ry * 0.45f, rx * 0.7f, ry * 0.45f, b.belly);
        // Near legs are drawn after the body so they cover it, and they swing opposite to the far
        // legs.
        Leg(s, 16 - rx + 4, by, -step, b.leg + ry * 0.5f, b.body);
        Leg(s, 16 + rx - 4, by, step, b.leg + ry * 0.5f, b.body);
        // Tail codes: 1 is a thin belly-coloured stroke, 2 a thick body-coloured brush and 3 a
        // small disc; 0 draws nothing.
        if (b.tail == 1) {
            s.thickLine(16 + rx - 1, by - 1, 16 + rx + 6, by - 4 + (walk ? 2 : 0), 1.2f, b.belly);
        } else if (b.tail == 2) {
            s.thickLine(16 + rx - 1, by - 1, 16 + rx + 5, by + 3 - (walk ? 3 : 0), 3.2f, b.body);
        } else if (b.tail == 3) {
            s.disc(16 + rx, by - ry * 0.5f, 1.5f, b.body);
        }
        // The head follows body and tail so it stays in front; snout, ears, horns, eye, teeth and
        // tusks then go over it.
        s.disc(hx, hy, b.head, b.body);
        if (b.snout) {
            s.ellipse(hx - b.head * 0.9f, hy + b.head * 0.3f, b.head * 0.7f, b.head * 0.45f,
                      b.belly);
            // Nose pixel at the tip of the snout.
            s.px(static_cast<int>(hx - b.head * 1.5f), static_cast<int>(hy + b.head * 0.1f),
                 pal::Ink);
        }
        if (b.ears) {
            s.polygon({{hx - 1, hy - b.head + 1},
                       {hx + 1, hy - b.head - 3},
                       {hx + 2.5f, hy - b.head + 1.5f}},
                      Dk(b.body));
        }
        if (b.horns) {
            s.thickLine(hx + 1, hy - b.head, hx + 4, hy - b.head - 3, 1.5f, pal::Bone[3]);
        }
        s.px(static_cast<int>(hx - b.head * 0.4f), static_cast<int>(hy - 1), pal::Ink);
        // On the attack frame, a 3-by-1 white bar under the snout shows bared teeth.
        if (attack) {
            s.rect(static_cast<int>(hx - b.head * 1.4f), static_cast<int>(hy + b.head * 0.7f), 3, 1,
                   pal::White);
        }
        if (b.tusks) {
            s.px(static_cast<int>(hx - b.head * 1.2f), static_cast<int>(hy + b.head * 0.8f) - 1,
                 pal::White);
        }
    } else {
        // Front or back: a shorter body behind or in front of the head.
        const bool front = dir == Down;
        // The front view lunges toward the viewer (3 rows down) and the back view away from them
        // (3 rows up).
        const float lunge = attack ? (front ? 3.0f : -3.0f) : 0.0f;
        // Seen end-on, the width comes from the side height and the depth from the side length.
        // Wolf: bw = 4 + 2 = 6, bl = 8.5 x 0.8 = 6.8.
        const float bw = ry + 2, bl = rx * 0.8f;
        // For the wolf, before the lunge, headY is 19 - 3.4 = 15.6 from the front and 19 - 6.12 =
        // 12.88 from behind.
        const float headY = front ? by - bl * 0.5f + lunge : by - bl * 0.9f + lunge;
        if (b.wings) {
            s.polygon({{16, by - 2}, {3, by - 10 + (walk ? 8 : 0)}, {8, by + 2}}, Dk(b.body));
            s.polygon({{16, by - 2}, {29, by - 10 + (walk ? 8 : 0)}, {24, by + 2}}, Dk(b.body));
        }
        // The far pair sits at the body centre in the front view and 0.4 of the depth higher from
        // behind. Walking shortens the left far leg and the right near leg by 2 rows, so the
        // stride alternates.
        Leg(s, 16 - bw + 2, by + (front ? 0 : -bl * 0.4f), 0, b.leg + 2 - (walk ? 2 : 0),
            Dk(b.body));
        Leg(s, 16 + bw - 2, by + (front ? 0 : -bl * 0.4f), 0, b.leg + 2, Dk(b.body));
        s.ellipse(16, by, bw, bl, b.body);
        // The tail shows only from behind, drawn before the near legs and head: 3.2 wide when
        // bushy, 1.2 otherwise, in belly colour only for the thin tail.
        if (!front && b.tail) {
            s.thickLine(16, by + bl - 1, 16 + (walk ? 2 : -1), by + bl + 5,
                        b.tail == 2 ? 3.2f : 1.2f, b.tail == 1 ? b.belly : b.body);
        }
        Leg(s, 16 - bw + 3, by + (front ? bl * 0.4f : 0), 0, b.leg, b.body);
        Leg(s, 16 + bw - 3, by + (front ? bl * 0.4f : 0), 0, b.leg - (walk ? 2 : 0), b.body);
        s.disc(16, headY, b.head, b.body);
        if (b.ears) {
            for (float side : {-1.0f, 1.0f}) {
                s.polygon({{16 + side * (b.head - 3), headY - b.head + 1},
                           {16 + side * b.head, headY - b.head - 3},
                           {16 + side * (b.head + 1), headY - 1}},
                          Dk(b.body));
            }
        }
        if (b.horns) {
            s.thickLine(13, headY - b.head + 1, 11, headY - b.head - 3, 1.5f, pal::Bone[3]);
            s.thickLine(19, headY - b.head + 1, 21, headY - b.head - 3, 1.5f, pal::Bone[3]);
        }
        // Face, snout, teeth and tusks appear only in the front view; from behind the head shows
        // just ears and horns.
        if (front) {
            if (b.snout) {
                s.ellipse(16, headY + b.head * 0.45f, b.head * 0.55f, b.head * 0.45f, b.belly);
                s.px(16, static_cast<int>(headY + b.head * 0.25f), pal::Ink);
            }
            s.px(static_cast<int>(16 - b.head * 0.45f), static_cast<int>(headY - 1), pal::Ink);
            s.px(static_cast<int>(16 + b.head * 0.45f), static_cast<int>(headY - 1), pal::Ink);
            if (attack) {
                s.rect(14, static_cast<int>(headY + b.head * 0.75f), 5, 1, pal::White);
            }
            if (b.tusks) {
                s.px(13, static_cast<int>(headY + b.head * 0.6f), pal::White);
                s.px(19, static_cast<int>(headY + b.head * 0.6f), pal::White);
            }
        }
    }
    // Shading and outline run on the layer alone, so the ground shadow painted straight onto c
    // gets no outline, and the blit then lays the beast over it. The shadow's half-width is half
    // the body length plus 2.
    s.shadeSilhouette(0.12f);
    s.outline(pal::Ink);
    c.ellipse(16, 29.5f, b.length / 2 + 2, 1.8f, pal::Shadow);
    c.blit(s);
}

// Slime blob: an ellipse whose lower half a rect fills square, giving a flat base, plus a
// highlight, two eyes, and an open mouth when attacking.
void Slime(Cell& c, Rgb col, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    float w = 10, h = 8, cy = 22;
    // Walking squashes the blob wide and low; attacking stretches it tall and raised. Idle
    // example: w 10, h 8, cy 22 give a rect over columns 6 to 25 and rows 22 to 29.
    if (f == Walking) {
        w = 12;
        h = 6.5f;
        cy = 23.5f;
    } else if (f == Attacking) {
        w = 8.5f;
        h = 11;
        cy = 18;
    }
    // The side view moves one pixel left, and three more when attacking; Down and Up attacks shift
    // the blob 3 rows toward or away from the viewer.
    const float cx = dir == Left ? 15.0f - (f == Attacking ? 3 : 0) : 16.0f;
    const float dy =
        dir == Down && f == Attacking ? 3.0f : (dir == Up && f == Attacking ? -3.0f : 0.0f);
    s.ellipse(cx, cy + dy, w, h, col);
    s.rect(static_cast<int>(cx - w), static_cast<int>(cy + dy), static_cast<int>(w * 2),
           static_cast<int>(h), col);
    // Highlight in the upper left, two Lt steps brighter than the body.
    s.ellipse(cx - w * 0.4f, cy + dy - h * 0.45f, w * 0.3f, h * 0.22f, Lt(Lt(col)));
    // The eyes sit on the blob's centre row and are skipped in the Up view; facing Left they move
    // half a width left.
    if (dir != Up) {
        const float ex = dir == Left ? cx - w * 0.5f : cx;
        s.rect(static_cast<int>(ex - 3), static_cast<int>(cy + dy), 2, 3, pal::Ink);
        s.rect(static_cast<int>(ex + 2), static_cast<int>(cy + dy), 2, 3, pal::Ink);
        if (f == Attacking) {
            s.rect(static_cast<int>(ex - 2), static_cast<int>(cy + dy + 4), 5, 2, Dk(Dk(col)));
        }
    }
    s.outline(pal::Ink);
    c.ellipse(16, 30, 11, 1.6f, pal::Shadow);
    c.blit(s);
}

// Bat hovering above a small shadow, in fixed body and wing colours: one wing seen from the side,
// two from the front or back.
void Bat(Cell& c, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    const Rgb body{90, 70, 100}, wing{60, 46, 72};
    // An attack dives to row 16 facing down, climbs to 8 facing up and stays at 12 sideways;
    // walking sits at 15 and idle at 12.
    const float y = f == Attacking ? (dir == Down ? 16.0f : (dir == Up ? 8.0f : 12.0f))
                                   : (f == Walking ? 15.0f : 12.0f);
    // A positive flap puts the wingtips 9 rows below the shoulders on the walking frame; a
    // negative one raises them 6 rows.
    const float flap = f == Walking ? 9.0f : -6.0f;
    if (dir == Left) {
        s.polygon({{16, y}, {24, y + flap}, {28, y + 2}, {22, y + 4}}, wing);
        s.ellipse(16, y + 1, 4, 4, body);
        s.polygon({{14, y - 3}, {13, y - 7}, {16, y - 4}}, body);
        s.px(13, static_cast<int>(y), {240, 60, 60});
        if (f == Attacking) {
            s.px(12, static_cast<int>(y) + 3, pal::White);
        }
    } else {
        s.polygon({{16, y}, {3, y + flap}, {6, y + 4}, {10, y + 2}, {13, y + 5}}, wing);
        s.polygon({{16, y}, {29, y + flap}, {26, y + 4}, {22, y + 2}, {19, y + 5}}, wing);
        s.ellipse(16, y + 1, 4, 4.5f, body);
        s.polygon({{13, y - 2}, {12, y - 7}, {15, y - 3}}, body);
        s.polygon({{19, y - 2}, {20, y - 7}, {17, y - 3}}, body);
        // Red eyes show only in the Down view; Up shows the back of the head.
        if (dir == Down) {
            s.px(14, static_cast<int>(y), {240, 60, 60});
            s.px(18, static_cast<int>(y), {240, 60, 60});
            if (f == Attacking) {
                s.px(15, static_cast<int>(y) + 3, pal::White);
                s.px(17, static_cast<int>(y) + 3, pal::White);
            }
        }
    }
    s.outline(pal::Ink);
    c.ellipse(16, 30, 5, 1.2f, pal::Shadow);
    c.blit(s);
}

// Spider with head and abdomen on one line; its four pairs of two-segment legs are drawn first so
// the body covers their roots.
void Spider(Cell& c, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    const Rgb body{70, 56, 70}, leg{50, 40, 52};
    const bool side = dir == Left;
    // Down puts the head below the abdomen (rows 22 and 14) and Up swaps them; Left puts the head
    // at x 10, ahead of the abdomen at 20.
    const float hx = side ? 10.0f : 16.0f, hy = side ? 20.0f : (dir == Down ? 22.0f : 14.0f);
    const float ax = side ? 20.0f : 16.0f, ay = side ? 19.0f : (dir == Down ? 14.0f : 22.0f);
    for (int i = 0; i < 4; ++i) {
        // Walking raises odd pairs and lowers even pairs by 2, mirrored by side2 below so the two
        // legs of a pair move opposite ways; attack lifts the front pair 6 rows.
        const float phase = (f == Walking ? ((i % 2) ? 2.0f : -2.0f) : 0.0f);
        const float lift = (f == Attacking && i == 0) ? -6.0f : 0.0f;
        // Pairs fan down the body 1.5 rows apart from just above the midpoint. Side-view pair 0:
        // (20 + 19) / 2 - 2 = 17.5.
        const float y0 = (hy + ay) / 2 - 2 + i * 1.5f;
        // Outer pairs reach 11 and inner pairs 9; the knee sits 0.7 of the reach from centre, and
        // the foot sits reach + 3 out and 7 rows below the knee.
        const float reach = 9 + (i == 0 || i == 3 ? 2 : 0);
        for (float side2 : {-1.0f, 1.0f}) {
            const float kx = 16 + side2 * reach * 0.7f, ky = y0 - 4 + i * 2 + phase * side2 + lift;
            s.thickLine(16, y0, kx, ky, 1.6f, leg);
            s.thickLine(kx, ky, 16 + side2 * (reach + 3), ky + 7, 1.4f, leg);
        }
    }
    s.ellipse(ax, ay, side ? 7.0f : 6.0f, side ? 5.5f : 6.5f, body);
    s.ellipse(ax, ay - 1, 2.5f, 2, {150, 40, 40});
    s.disc(hx, hy, 3.8f, Lt(body));
    if (dir != Up) {
        s.px(static_cast<int>(hx) - 1, static_cast<int>(hy), {240, 60, 60});
        s.px(static_cast<int>(hx) + (side ? -2 : 1), static_cast<int>(hy), {240, 60, 60});
        if (f == Attacking) {
            s.px(static_cast<int>(hx) - 1, static_cast<int>(hy) + 4, pal::White);
            s.px(static_cast<int>(hx) + 1, static_cast<int>(hy) + 4, pal::White);
        }
    }
    s.outline(pal::Ink);
    c.ellipse(16, 29, 11, 1.8f, pal::Shadow);
    c.blit(s);
}

// Snake made of 20 stroked segments along a sine path that thicken toward the last point, which
// becomes the head; no ground shadow is drawn.
void Snake(Cell& c, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    const Rgb body{90, 150, 60}, belly{200, 200, 110};
    // Walking shifts the sine by half a wave (pi), which flips every curve of the body.
    const float phase = f == Walking ? 3.14159f : 0.0f;
    float px = 0, py = 0;
    // Each pass joins the previous point to the current one, so i = 0 only seeds px and py; the
    // stroke widens from 1.5 to 4.0 at the head end.
    for (int i = 0; i <= 20; ++i) {
        const float t = i / 20.0f;
        float x, y;
        if (dir == Left) {
            // The Left view runs from x 26 to 10, putting the head on the left. Down runs rows 8
            // to 26 with the head lowest, and Up runs 26 to 10 with the head highest.
            x = 26 - t * 16;
            y = 24 + std::sin(t * 9 + phase) * 3;
        } else {
            x = 16 + std::sin(t * 9 + phase) * 5;
            y = dir == Down ? 8 + t * 18 : 26 - t * 16;
        }
        if (i > 0) {
            // i % 4 < 2 gives stripes of two light segments, then two dark.
            s.thickLine(px, py, x, y, 1.5f + t * 2.5f, (i % 4 < 2) ? body : Dk(body));
        }
        px = x;
        py = y;
    }
    float hx = px, hy = py;
    // An attack extends a neck from the path's end: 4 rows down facing Down, 4 rows up for every
    // other direction, and also 4 columns left facing Left.
    if (f == Attacking) {
        hx += dir == Left ? -4 : 0;
        hy += dir == Down ? 4 : (dir == Up ? -4 : -4);
        s.thickLine(px, py, hx, hy, 3.5f, body);
    }
    s.ellipse(hx, hy, 3.5f, 3, body);
    if (dir != Up) {
        s.px(static_cast<int>(hx) - 1, static_cast<int>(hy) - 1, pal::Ink);
        if (dir == Down) {
            s.px(static_cast<int>(hx) + 1, static_cast<int>(hy) - 1, pal::Ink);
        }
        s.rect(static_cast<int>(hx) - 1, static_cast<int>(hy) + 1, 2, 1, belly);
        // Tongue: a red line ending at the head, starting 4 columns left in the side view or 5
        // rows down in the front view.
        if (f == Attacking) {
            s.line(static_cast<int>(hx) - (dir == Left ? 4 : 0),
                   static_cast<int>(hy) + (dir == Down ? 5 : 0), static_cast<int>(hx),
                   static_cast<int>(hy), pal::Red[2]);
        }
    }
    s.outline(pal::Ink);
    c.blit(s);
}

// Scorpion, drawn as legs first, then body, raised tail with stinger, and claws; Attacking swings
// the stinger forward.
void Scorpion(Cell& c, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    const Rgb shell{170, 100, 40};
    const float step = f == Walking ? 2.0f : 0.0f;
    if (dir == Left) {
        for (int i = 0; i < 3; ++i) {
            s.thickLine(14.0f + i * 3, 22, 12.0f + i * 3 + (i % 2 ? step : -step), 28, 1.3f,
                        Dk(shell));
        }
        s.ellipse(17, 21, 7, 4, shell);
        // Side view: a strike of 1 moves the tail tip 8 columns forward and 3 rows down and the
        // stinger disc 9 columns, while the claw reaches 2 further.
        const float strike = f == Attacking ? 1.0f : 0.0f;
        s.thickLine(23, 20, 27, 14, 3, shell);
        s.thickLine(27, 14, 25 - strike * 8, 7 + strike * 3, 2.5f, shell);
        s.disc(24 - strike * 9, 8 + strike * 3, 2, Lt(shell));
        s.thickLine(11, 21, 6 - strike * 2, 19, 2, shell);
        s.ellipse(5 - strike * 2, 18, 2.5f, 2, Lt(shell));
        s.px(12, 19, pal::Ink);
    } else {
        const bool front = dir == Down;
        for (int i = 0; i < 3; ++i) {
            for (float side : {-1.0f, 1.0f}) {
                s.thickLine(16, 16.0f + i * 3, 16 + side * 10,
                            14.0f + i * 4 + (i % 2 ? step : -step) * side, 1.3f, Dk(shell));
            }
        }
        s.ellipse(16, 19, 6, 7, shell);
        // tailDir flips the tail: facing Down it runs from row 25 toward 31, facing Up from 13
        // toward 7. An attack shortens it by 5 rows toward the body and moves the stinger 7.5 rows
        // back.
        const float tailDir = front ? -1.0f : 1.0f;
        const float strike = f == Attacking ? 5.0f : 0.0f;
        s.thickLine(16, 19 - tailDir * 6, 16, 19 - tailDir * 12 + tailDir * strike, 3, shell);
        s.disc(16, 19 - tailDir * 13 + tailDir * strike * 1.5f, 2, Lt(shell));
        // Claws sit on row 26 in the front view (28 when attacking) and on row 12 from behind.
        const float cy = front ? 26.0f + (f == Attacking ? 2 : 0) : 12.0f;
        s.thickLine(12, 20 + tailDir * 3, 9, cy, 2, shell);
        s.thickLine(20, 20 + tailDir * 3, 23, cy, 2, shell);
        s.ellipse(9, cy, 2.5f, 2, Lt(shell));
        s.ellipse(23, cy, 2.5f, 2, Lt(shell));
    }
    s.outline(pal::Ink);
    c.ellipse(16, 29.5f, 10, 1.5f, pal::Shadow);
    c.blit(s);
}

// Ghost: a domed sheet with a notched hem and dark eyes and mouth, outlined in blue-grey instead
// of Ink.
void Ghost(Cell& c, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    const Rgb sheet{214, 222, 236};
    const float bob = f == Walking ? 2.0f : 0.0f;
    const float reach = f == Attacking ? 3.0f : 0.0f;
    // Walking lowers the whole ghost 2 rows; an attack moves it 3 columns left in the side view or
    // 3 rows down facing Down.
    const float cx = dir == Left ? 16 - reach : 16.0f, top = 8 + bob + (dir == Down ? reach : 0);
    s.ellipse(cx, top + 6, 8, 7, sheet);
    // The rect squares off the sheet below the dome's centre, 16 wide and 12 tall, down to row top
    // + 18.
    s.rect(static_cast<int>(cx - 8), static_cast<int>(top + 6), 16, 12, sheet);
    for (int i = 0; i < 4; ++i) {
        // Four hem discs at columns cx - 5, cx - 1, cx + 3 and cx + 7: each is sheet-coloured when
        // i + int(bob) is odd and painted Clear otherwise.
        s.disc(cx - 6 + i * 4 + 1, top + 18, 2, (i + static_cast<int>(bob)) % 2 ? sheet : Clear);
    }
    if (dir != Up) {
        const float ex = dir == Left ? cx - 4 : cx;
        s.ellipse(ex - 2.5f, top + 6, 1.5f, 2, pal::Ink);
        s.ellipse(ex + 2.5f, top + 6, 1.5f, 2, pal::Ink);
        // On the attack frame the mouth widens into a larger dark oval.
        s.ellipse(ex, top + 11, f == Attacking ? 2.0f : 1.2f, f == Attacking ? 2.5f : 1.2f,
                  pal::Ink);
    }
    if (f == Attacking) {
        s.thickLine(cx - 7, top + 10, cx - 12, top + 6, 2.5f, sheet);
        s.thickLine(cx + 7, top + 10, cx + 12, top + 6, 2.5f, sheet);
    }
    s.outline({90, 100, 140});
    c.ellipse(16, 30, 7, 1.4f, pal::Shadow);
    c.blit(s);
}

// Chicken in fixed colours: legs, white body, head with red comb. Beak and eyes depend on
// direction, and Up shows no face.
void Chicken(Cell& c, Dir dir, Frame f) {
    Layer l;
    Cell& s = l.cell();
    const float peck = f == Attacking ? 4.0f : 0.0f;
    const float step = f == Walking ? 1.5f : 0.0f;
    s.line(14, 24, static_cast<int>(14 - step), 28, pal::Yellow[1]);
    s.line(18, 24, static_cast<int>(18 + step), 28, pal::Yellow[1]);
    s.ellipse(16, 21, 6, 5, pal::White);
    // Pecking drops the head 4 rows and, in the side view, moves it 2 columns forward.
    const float hx = dir == Left ? 11 - peck / 2 : 16.0f, hy = (dir == Up ? 15.0f : 14.0f) + peck;
    s.disc(hx, hy, 3, pal::White);
    s.rect(static_cast<int>(hx) - 1, static_cast<int>(hy) - 5, 3, 2, pal::Red[2]);
    if (dir == Left) {
        s.rect(static_cast<int>(hx) - 5, static_cast<int>(hy), 2, 1, pal::Yellow[2]);
        s.px(static_cast<int>(hx) - 1, static_cast<int>(hy) - 1, pal::Ink);
        // Tail feathers behind the body in the side view.
        s.polygon({{21, 17}, {25, 14}, {24, 20}}, pal::Plaster[1]);
    } else if (dir == Down) {
        s.rect(static_cast<int>(hx), static_cast<int>(hy) + 1, 1, 2, pal::Yellow[2]);
        s.px(static_cast<int>(hx) - 2, static_cast<int>(hy) - 1, pal::Ink);
        s.px(static_cast<int>(hx) + 2, static_cast<int>(hy) - 1, pal::Ink);
    }
    s.outline(pal::Ink);
    c.ellipse(16, 29, 6, 1.3f, pal::Shadow);
    c.blit(s);
}

// Starting Look for monsters: the given skin ramp, tunic and weapon, always bald; other fields
// keep the Look defaults.
Look Monster(pal::Ramp skin, Rgb tunic, Weapon w) {
    Look k;
    k.skin = skin;
    k.tunic = tunic;
    k.weapon = w;
    k.hair = Hair::Bald;
    return k;
}

// The lambda captures the Beast by value, so each registered drawer keeps its own parameters;
// assigning by name replaces any earlier drawer under that name.
void AddBeast(Drawers& d, const char* name, Beast b) {
    d.sprites[name] = [b](Cell& c, Dir dir, Frame f) { DrawBeast(c, b, dir, f); };
}

// The same registration for upright monsters, drawn through DrawFigure.
void AddFigure(Drawers& d, const char* name, Look k) {
    d.sprites[name] = [k](Cell& c, Dir dir, Frame f) { DrawFigure(c, k, dir, f); };
}

} // namespace

// Registers each creature drawer by name: beasts from a Beast brace list, upright monsters from a
// Look built by Monster or copied from another, and the rest as the hand-drawn functions above.
void AddCreatureSprites(Drawers& d) {
    constexpr pal::Ramp GoblinSkin{{{50, 90, 40}, {80, 130, 56}, {110, 160, 70}, {150, 190, 100}}};
    constexpr pal::Ramp OrcSkin{{{60, 80, 56}, {90, 110, 76}, {116, 136, 96}, {150, 166, 126}}};
    constexpr pal::Ramp ZombieSkin{
        {{80, 100, 80}, {110, 130, 100}, {140, 160, 120}, {170, 186, 150}}};
    constexpr pal::Ramp TrollSkin{
        {{60, 80, 100}, {86, 110, 130}, {110, 136, 150}, {140, 166, 176}}};
    constexpr pal::Ramp ImpSkin{{{120, 30, 30}, {170, 50, 40}, {210, 80, 60}, {240, 130, 100}}};

    // Rat: grey body, lighter belly, 12-by-7 body, head 3.2, legs 2.5, thin tail, ears and snout,
    // no tusks, wings or horns, body centred low at row 25.
    AddBeast(d, "rat",
             {{120, 110, 104},
              {170, 150, 140},
              12,
              7,
              3.2f,
              2.5f,
              1,
              true,
              true,
              false,
              false,
              false,
              25});
    d.sprites["slime"] = [](Cell& c, Dir dir, Frame f) { Slime(c, {90, 200, 90}, dir, f); };
    d.sprites["red_slime"] = [](Cell& c, Dir dir, Frame f) { Slime(c, {220, 70, 60}, dir, f); };
    d.sprites["bat"] = Bat;
    AddBeast(
        d, "wolf",
        {{120, 124, 134}, {190, 190, 196}, 17, 8, 4.5f, 5, 2, true, true, false, false, false, 19});
    Look goblin = Monster(GoblinSkin, {120, 90, 50}, Weapon::Club);
    goblin.drop = 5;
    goblin.pointyEars = true;
    goblin.legs = {90, 70, 40};
    AddFigure(d, "goblin", goblin);
    // Copies goblin, so the shaman keeps skin, drop, pointy ears and legs and changes only weapon,
    // clothes and hood.
    Look shaman = goblin;
    shaman.weapon = Weapon::Staff;
    shaman.weaponTip = {250, 120, 40};
    shaman.robe = true;
    shaman.tunic = {110, 60, 110};
    shaman.hat = Hat::Hood;
    shaman.hatColour = {90, 50, 90};
    AddFigure(d, "goblin_shaman", shaman);
    Look skeleton = Monster(pal::Bone, pal::Bone[1], Weapon::Sword);
    skeleton.bones = true;
    skeleton.legs = pal::Bone[1];
    skeleton.boots = pal::Bone[0];
    skeleton.belt = {90, 60, 40};
    AddFigure(d, "skeleton", skeleton);
    d.sprites["spider"] = Spider;
    d.sprites["snake"] = Snake;
    Look orc = Monster(OrcSkin, {110, 80, 60}, Weapon::Axe);
    orc.girth = 2;
    orc.tusks = true;
    orc.hat = Hat::Horned;
    orc.hatColour = {100, 90, 80};
    AddFigure(d, "orc", orc);
    Look zombie = Monster(ZombieSkin, {90, 80, 110}, Weapon::None);
    zombie.hair = Hair::Spiky;
    zombie.hairColour = {60, 60, 50};
    zombie.legs = {70, 60, 50};
    AddFigure(d, "zombie", zombie);
    d.sprites["ghost"] = Ghost;
    // Not built with Monster, so the bandit keeps the default Look skin and hair.
    Look bandit;
    bandit.hat = Hat::Mask;
    bandit.hatColour = {40, 36, 44};
    bandit.tunic = {120, 90, 60};
    bandit.cape = {100, 40, 40};
    bandit.weapon = Weapon::Dagger;
    AddFigure(d, "bandit", bandit);
    Look dark = Monster(pal::Skin, {44, 36, 56}, Weapon::Staff);
    dark.robe = true;
    dark.hat = Hat::Hood;
    dark.hatColour = {36, 30, 46};
    dark.trim = {170, 30, 40};
    dark.weaponTip = {240, 50, 60};
    AddFigure(d, "dark_mage", dark);
    AddBeast(
        d, "bear",
        {{110, 70, 40}, {150, 100, 60}, 20, 12, 5.5f, 4, 3, true, true, false, false, false, 19});
    AddBeast(
        d, "boar",
        {{100, 74, 60}, {130, 100, 80}, 18, 10, 4.5f, 3.5f, 1, true, true, true, false, false, 21});
    d.sprites["scorpion"] = Scorpion;
    Look imp = Monster(ImpSkin, {170, 50, 40}, Weapon::Spear);
    imp.drop = 6;
    imp.pointyEars = true;
    imp.legs = {150, 40, 30};
    imp.boots = {90, 30, 20};
    AddFigure(d, "imp", imp);
    Look troll = Monster(TrollSkin, {100, 90, 70}, Weapon::Club);
    troll.girth = 3;
    troll.tusks = true;
    troll.legs = {80, 70, 60};
    AddFigure(d, "troll", troll);
    // Winged, horned and earless, with a bushy tail.
    AddBeast(
        d, "dragon_whelp",
        {{60, 140, 80}, {200, 190, 110}, 16, 9, 4.5f, 4, 2, false, true, false, true, true, 19});
    AddBeast(
        d, "dog",
        {{160, 110, 60}, {220, 190, 150}, 14, 7, 4, 4.5f, 1, true, true, false, false, false, 21});
    // The cat has no snout, so its front view skips the snout oval and nose pixel.
    AddBeast(
        d, "cat",
        {{90, 90, 96}, {200, 200, 200}, 11, 6, 3.5f, 4, 1, true, false, false, false, false, 22});
    d.sprites["chicken"] = Chicken;
}

} // namespace art
