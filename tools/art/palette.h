/*
 * Shared colour constants for the art tools: three single colours and a set of four-shade ramps.
 * Each ramp runs from its darkest shade at index 0 to its lightest at index 3, so callers pick a
 * shade by position, as the sprite code does with Gold[2] for trim, Gold[1] for belts and Bone[3]
 * for horns. Everything is inline constexpr in a header, so every including file sees the same
 * compile-time values and nothing needs defining elsewhere.
 */
#pragma once
// The one palette of every sheet: a handful of ramps, dark to light.
#include "canvas.h"

#include <array>

namespace art::pal {

using Ramp = std::array<Rgb, 4>;

// Never pure black: outlines must stay visible over the transparent key.
inline constexpr Rgb Ink{20, 16, 24};
// Painted as the flattened ellipse under each creature sprite, on the cell before the figure is
// blitted on top.
inline constexpr Rgb Shadow{34, 30, 40};
// Slightly warm off-white used for teeth, tusks and fangs in the creature drawers.
inline constexpr Rgb White{236, 236, 228};

// Entries are {r, g, b} triples ordered dark, mid-dark, mid-light, light; a new ramp must keep
// that order, since shades are picked by index.
inline constexpr Ramp Grass{{{48, 92, 40}, {68, 124, 52}, {92, 150, 62}, {128, 178, 80}}};
inline constexpr Ramp GrassDark{{{32, 72, 36}, {46, 96, 44}, {62, 118, 52}, {86, 140, 62}}};
inline constexpr Ramp GrassDry{{{100, 124, 56}, {128, 150, 68}, {154, 170, 84}, {184, 192, 108}}};
inline constexpr Ramp Dirt{{{96, 66, 42}, {124, 88, 56}, {150, 112, 74}, {176, 140, 98}}};
inline constexpr Ramp Sand{{{188, 160, 108}, {212, 186, 130}, {228, 204, 150}, {242, 224, 176}}};
inline constexpr Ramp Mud{{{58, 44, 34}, {76, 58, 42}, {94, 72, 52}, {112, 88, 64}}};
inline constexpr Ramp Stone{{{86, 86, 96}, {116, 116, 126}, {146, 146, 154}, {178, 178, 184}}};
inline constexpr Ramp StoneDark{{{44, 42, 54}, {60, 58, 72}, {78, 76, 92}, {98, 96, 112}}};
inline constexpr Ramp Wood{{{92, 56, 32}, {122, 78, 44}, {150, 100, 58}, {178, 128, 80}}};
inline constexpr Ramp WoodDark{{{58, 36, 24}, {78, 50, 32}, {100, 66, 42}, {122, 84, 54}}};
inline constexpr Ramp Water{{{36, 88, 156}, {52, 112, 180}, {74, 140, 200}, {150, 200, 232}}};
inline constexpr Ramp DeepWater{{{20, 44, 100}, {28, 60, 124}, {40, 78, 148}, {90, 130, 190}}};
inline constexpr Ramp Swamp{{{40, 60, 38}, {54, 78, 46}, {70, 96, 54}, {110, 130, 70}}};
// The brightest entry reaches the channel maximum of 255, unlike most ramps, whose light end stays
// below it.
inline constexpr Ramp Lava{{{150, 30, 16}, {200, 64, 20}, {240, 128, 32}, {255, 214, 90}}};
inline constexpr Ramp Snow{{{178, 190, 212}, {204, 214, 230}, {224, 230, 240}, {246, 248, 252}}};
inline constexpr Ramp Ice{{{120, 170, 204}, {150, 196, 224}, {180, 216, 236}, {224, 242, 250}}};
inline constexpr Ramp Brick{{{110, 44, 34}, {142, 60, 44}, {170, 82, 58}, {196, 112, 84}}};
inline constexpr Ramp RoofRed{{{112, 36, 30}, {150, 50, 38}, {184, 72, 50}, {214, 108, 76}}};
inline constexpr Ramp Slate{{{46, 54, 78}, {62, 72, 100}, {82, 94, 124}, {112, 124, 150}}};
inline constexpr Ramp Plaster{{{186, 176, 156}, {212, 204, 184}, {230, 224, 206}, {244, 240, 228}}};
inline constexpr Ramp Leaf{{{28, 70, 34}, {44, 102, 44}, {70, 136, 56}, {112, 170, 72}}};
inline constexpr Ramp Pine{{{20, 58, 44}, {30, 80, 56}, {46, 104, 68}, {74, 130, 84}}};
inline constexpr Ramp Bark{{{62, 42, 30}, {86, 58, 38}, {108, 76, 50}, {132, 98, 66}}};
inline constexpr Ramp Iron{{{70, 74, 86}, {112, 118, 132}, {160, 166, 180}, {214, 220, 230}}};
// Index 2 serves as trim and index 1 as belt colour for several people sprites.
inline constexpr Ramp Gold{{{140, 92, 20}, {196, 142, 36}, {232, 190, 64}, {252, 232, 140}}};
inline constexpr Ramp Silver{{{110, 116, 130}, {160, 168, 182}, {200, 206, 216}, {240, 244, 250}}};
inline constexpr Ramp Red{{{110, 20, 28}, {160, 32, 40}, {206, 58, 56}, {240, 120, 104}}};
inline constexpr Ramp Blue{{{30, 40, 110}, {44, 64, 160}, {70, 100, 206}, {130, 160, 236}}};
inline constexpr Ramp Green{{{26, 80, 40}, {40, 116, 52}, {70, 156, 70}, {130, 200, 110}}};
inline constexpr Ramp Yellow{{{160, 120, 20}, {210, 170, 30}, {240, 210, 60}, {255, 240, 150}}};
inline constexpr Ramp Purple{{{60, 30, 90}, {90, 46, 130}, {124, 70, 170}, {170, 120, 210}}};
inline constexpr Ramp Cloth{{{120, 100, 80}, {150, 128, 100}, {178, 156, 124}, {206, 188, 158}}};
inline constexpr Ramp Leather{{{88, 54, 32}, {116, 74, 42}, {144, 96, 56}, {172, 122, 76}}};
// Used whole as the skeleton's skin ramp, with index 1 for its tunic and legs and index 0 for its
// boots.
inline constexpr Ramp Bone{{{150, 140, 116}, {190, 180, 150}, {222, 214, 188}, {246, 242, 226}}};
// Light skin ramp, passed by the dark-mage monster; the blacksmith and merchant switch to SkinDark
// instead.
inline constexpr Ramp Skin{{{168, 112, 82}, {210, 150, 112}, {236, 184, 144}, {250, 214, 180}}};
inline constexpr Ramp SkinDark{{{92, 58, 40}, {124, 82, 56}, {156, 108, 74}, {184, 136, 100}}};
inline constexpr Ramp Cave{{{50, 42, 38}, {70, 60, 52}, {92, 80, 68}, {116, 102, 88}}};
inline constexpr Ramp Fire{{{180, 40, 20}, {232, 110, 30}, {252, 190, 60}, {255, 244, 180}}};

} // namespace art::pal
