/*
 * Draws one frame into the back buffer in two passes that the caller runs in order. ComposeScene
 * lays the map's lower tile layers, then ground items, NPCs and shown players, then the upper
 * layer over all of them. ComposeOverlay then adds vital bars, names, editor letters, the chat
 * line, map name, frame rate and silence banner, and ends the text cache's frame. Tile, item and
 * sprite cells are found by number in the sheets; a missing cell is skipped, except a missing
 * ground, which is drawn black. The only state written is a figure's attack fields, cleared once
 * the attack has run out.
 */
#include "renderer.h"
#include "blit.h"
#include "chat_commands.h"
#include "data/client_state.h"
#include "data/clock.h"
#include "link_texts.h"
#include "text_palette.h"
#include <algorithm>
#include <array>
#include <optional>

namespace halvora {
namespace {

// Tile cell n sits in column n % 7 and row n / 7 of the tile sheet; for n = 10 that is the cell at
// (96, 32).
constexpr int TileSheetColumns = 7;
// Each direction owns this many sprite columns, one per frame number from FigureFrame: standing,
// walking and attacking.
constexpr int SpriteFrames = 3;
// Item and sprite rows were computed in 16 bits: numbers from 1024 on have no cell.
constexpr int PictureNumberLimit = 1024;
// Figures are drawn this many pixels above their tile.
constexpr int FigureLift = 4;
constexpr int NameRise = 20; // names sit this far above the figure's tile
// The attack frame shows for the first 500 ms after an attack starts; after 1000 ms DrawFigure
// clears the attack fields.
constexpr int AttackFrameMs = 500;
constexpr int AttackEndMs = 1000;

// The red background of all three bars; the coloured fill is drawn over it from the left.
constexpr QRgb BarBackground = qRgb(255, 0, 0);
struct BarRule {
    int top; // rows below the figure's top
    QRgb fill;
};
constexpr int BarHeight = 4;
constexpr std::array<BarRule, 3> Bars = {{{32, qRgb(0, 255, 0)}, // hit points
                                          {35, qRgb(0, 0, 255)}, // mana
                                          {38, qRgb(255, 255, 0)}}};

// Name colours by access level 0..4; other levels draw black.
constexpr std::array<int, 5> AccessNameColors = {ColorBrown, ColorDarkGrey, ColorCyan, ColorBlue,
                                                 ColorPink};

// A tile attribute's letter and palette colour in the editor; entry 0 has no letter and is never
// drawn.
struct EditorLetter {
    const char* letter;
    int color;
};
// Attribute codes 1..8; Key and Death share "K" and differ in colour.
constexpr std::array<EditorLetter, 9> EditorLetters = {{{nullptr, 0},
                                                        {"B", ColorBrightRed},
                                                        {"W", ColorBrightBlue},
                                                        {"I", ColorWhite},
                                                        {"N", ColorWhite},
                                                        {"K", ColorWhite},
                                                        {"O", ColorWhite},
                                                        {"H", ColorBrightGreen},
                                                        {"K", ColorBrightRed}}};

constexpr QRgb ChatLineColor = qRgb(255, 255, 255);
constexpr QPoint ChatLinePos(0, 364);
// The strip behind a line being typed, so it reads on any ground, and its blinking caret.
constexpr QRect ChatStripRect(0, ChatLinePos.y() - 2, ScreenWidth,
                              ScreenHeight - ChatLinePos.y() + 2);
// Black at alpha 150, so the ground stays faintly visible under the typed line.
const QColor ChatStripColor(0, 0, 0, 150);
// The caret is on for 500 ms, then off for 500 ms.
constexpr int CaretBlinkMs = 500;
constexpr QSize CaretSize(2, 14);
constexpr int MapNameTop = 1;
constexpr QPoint FrameRatePos(4, MapNameTop);
// Below the map name, across the middle: where a player looks first.
constexpr int BannerTop = 28;
constexpr int BannerHeight = 24;
constexpr int BannerPadding = 10;
constexpr QRgb BannerFill = qRgb(40, 16, 12);
constexpr QRgb ArenaNameColor = qRgb(255, 150, 0);
constexpr QRgb WarNameColor = qRgb(160, 160, 160);

// Map names by moral: no moral in bright red, arena and war in their own colours, any other value
// in white.
QRgb MapNameColor(int moral) {
    switch (moral) {
    case MoralNone:
        return PaletteColor(ColorBrightRed);
    case MoralArena:
        return ArenaNameColor;
    case MoralWar:
        return WarNameColor;
    default:
        return PaletteColor(ColorWhite);
    }
}

// The top-left corner of tile-sheet cell n; nothing when the sheet has no such cell.
std::optional<QPoint> TileCell(const Sheet& tiles, int n) {
    // Negative numbers, such as the -1 that means no overlay, have no cell.
    if (n < 0)
        return std::nullopt;
    // The products are taken in 64 bits so a large n cannot overflow int before hasCell rejects
    // it.
    const long long left = static_cast<long long>(n % TileSheetColumns) * TilePixels;
    const long long top = static_cast<long long>(n / TileSheetColumns) * TilePixels;
    if (!tiles.hasCell(left, top))
        return std::nullopt;
    return QPoint(int(left), int(top));
}

// Copies tile-sheet cell n to (dx, dy); false when the sheet has no such cell.
bool CopyTileCell(QImage& back, const Sheet& tiles, int n, int dx, int dy, bool keyed) {
    const auto cell = TileCell(tiles, n);
    if (!cell)
        return false;
    // The keyed copy of the sheet has pure black at alpha 0, so a keyed draw lets what is below
    // show there, while the opaque copy keeps black.
    if (keyed)
        CopyKeyed(back, dx, dy, tiles.keyed, cell->x(), cell->y(), TilePixels, TilePixels);
    else
        CopyOpaque(back, dx, dy, tiles.opaque, cell->x(), cell->y(), TilePixels, TilePixels);
    return true;
}

// The ground of one tile with its animation or mask cell on top.
void DrawTileLower(QImage& back, const Sheet& tiles, const TileRecord& t, int dx, int dy,
                   bool showAnim, bool doorOpen) {
    // An animation cell wins over the mask while animation is showing, and an open door hides the
    // mask; a tile with a mask and its door open gets only its ground unless its animation is
    // showing.
    int over = -1; // the keyed cell on the ground: animation or mask
    if (showAnim && t.Anim > 0)
        over = t.Anim;
    else if (!doorOpen && t.Mask >= 1)
        over = t.Mask;
    const auto ground = TileCell(tiles, t.Ground);
    const auto top = TileCell(tiles, over);
    if (ground && top) { // the common tile: both in one pass
        CopyCellUnderKeyed(back, dx, dy, tiles.opaque, ground->x(), ground->y(), tiles.keyed,
                           top->x(), top->y());
        return;
    }
    // A ground without a cell is drawn black, so no part of an older frame shows through.
    if (!CopyTileCell(back, tiles, t.Ground, dx, dy, false))
        FillBox(back, dx, dy, dx + TilePixels, dy + TilePixels, qRgb(0, 0, 0));
    // An overlay number without a cell is skipped by CopyTileCell, leaving the ground alone.
    if (over >= 0)
        CopyTileCell(back, tiles, over, dx, dy, true);
}

// The fringe of one tile, then the night's shade over it.
void DrawTileUpper(QImage& back, const Sheet& tiles, const TileRecord& t, int dx, int dy,
                   bool shaded) {
    // Fringe numbers below 1 mean no fringe, so cell 0 is reached here only as the night shade.
    const auto fringe = t.Fringe >= 1 ? TileCell(tiles, t.Fringe) : std::nullopt;
    // Night shades the outdoors with tile cell 0.
    const auto shade = shaded ? TileCell(tiles, 0) : std::nullopt;
    const QImage& keyed = tiles.keyed;
    if (fringe && shade)
        CopyCellKeyedTwice(back, dx, dy, keyed, fringe->x(), fringe->y(), keyed, shade->x(),
                           shade->y());
    else if (fringe)
        CopyKeyed(back, dx, dy, keyed, fringe->x(), fringe->y(), TilePixels, TilePixels);
    else if (shade)
        CopyKeyed(back, dx, dy, keyed, shade->x(), shade->y(), TilePixels, TilePixels);
}

// Gathers what DrawFigure needs from an NPC or player record; the attack fields are references so
// DrawFigure can clear them in that record.
struct Figure {
    // Wide enough to carry -1 for an NPC without a record, which DrawFigure then draws nothing
    // for.
    long long sprite;
    int x, y, dir;
    int offsetX, offsetY;
    std::uint8_t& attacking;
    std::int32_t& attackStart;
};

void DrawFigure(Frame& f, Figure g) {
    // The frame is picked before the attack state is cleared, so the pass that ends an attack
    // still uses the old flag.
    const std::int32_t since = TicksSince(f.now, g.attackStart);
    const int frame = FigureFrame(g.dir, g.offsetX, g.offsetY, g.attacking != 0, since);
    // Clearing comes before the picture checks, so an expired attack ends even for a figure whose
    // sprite has no cell.
    if (since > AttackEndMs) {
        g.attacking = 0;
        g.attackStart = 0;
    }
    if (g.sprite < 0 || g.sprite >= PictureNumberLimit)
        return;
    // The sprite sheet has one row per sprite and three frame columns per direction: direction 2,
    // frame 1 is column 7, at x = 224.
    const long long left = static_cast<long long>(g.dir * SpriteFrames + frame) * TilePixels;
    const long long top = g.sprite * TilePixels;
    const Sheet& s = f.sheets.sprites;
    if (!s.hasCell(left, top))
        return;
    const int dx = g.x * TilePixels + g.offsetX;
    // The lift would push a figure of the top row off the screen; it stays at row 0 instead.
    const int dy = std::max(0, g.y * TilePixels + g.offsetY - FigureLift);
    CopyKeyed(f.back, dx, dy, s.keyed, int(left), int(top), TilePixels, TilePixels);
}

// Centres the name on the figure, tile middle minus half the text width; a 6-character name at x =
// 3 with no offset starts at 96 + 16 - 24 = 88.
int NameLeft(int x, int offsetX, const QString& name) {
    return x * TilePixels + offsetX + TilePixels / 2 -
           static_cast<int>(name.size()) * (ScreenFont::Advance / 2);
}
int NameTop(int y, int offsetY) {
    return y * TilePixels + offsetY - NameRise;
}

// Gives -1 when max is zero, negative or NaN; otherwise the filled share of the 32-pixel bar, e.g.
// 50 of 200 gives 8 pixels, kept within 0..32 when value is negative or exceeds max.
int BarLength(double value, double max) {
    if (!(max > 0))
        return -1; // no filled bar before the maximum is known
    return std::clamp(RoundToI32(value / max * TilePixels), 0, TilePixels);
}

} // namespace

// A fresh buffer starts black, so whatever the first frame leaves undrawn is black.
QImage MakeBackBuffer() {
    QImage back(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    back.fill(Qt::black);
    return back;
}

// Within the first 500 ms of an attack the attack frame wins over walking.
int FigureFrame(int dir, int offsetX, int offsetY, bool attacking, std::int32_t sinceAttack) {
    if (attacking && sinceAttack < AttackFrameMs)
        return 2;
    // The walking frame shows for the first half of a step.
    const int half = TilePixels / 2;
    switch (dir) {
    case DirUp:
        return offsetY < half ? 1 : 0;
    case DirDown:
        return offsetY < -half ? 1 : 0;
    case DirLeft:
        return offsetX < half ? 1 : 0;
    case DirRight:
        return offsetX < -half ? 1 : 0;
    default:
        return 0;
    }
}

// Players on a map other than the local player's are neither drawn nor labelled.
bool IsPlayerShown(const ClientState& state, int index) {
    return state.IsPlayerSlotInUse(index) &&
           state.GetPlayerMap(index) == state.GetPlayerMap(state.LocalPlayer);
}

// Any non-zero animPhase shows animation cells; an open door hides the mask of its tile.
void DrawLowerLayers(Frame& f, int x, int y) {
    DrawTileLower(f.back, f.sheets.tiles, f.state.CurrentMap.tile(x, y), x * TilePixels,
                  y * TilePixels, f.animPhase != 0, f.state.door(x, y)->DoorOpen != 0);
}

void DrawGroundItem(Frame& f, int slot) {
    // A slot the table does not hold gives null, as does an item number without a record.
    const MapItemSlot* it = f.state.MapItems.at(slot);
    if (!it)
        return;
    const ItemRecord* item = f.state.ItemTable.at(it->ItemNum);
    if (!item || item->Pic < 0 || item->Pic >= PictureNumberLimit)
        return;
    // The item sheet is a single column: picture n is the cell at (0, n * 32).
    const long long top = static_cast<long long>(item->Pic) * TilePixels;
    if (!f.sheets.items.hasCell(0, top))
        return;
    CopyKeyed(f.back, it->X * TilePixels, it->Y * TilePixels, f.sheets.items.keyed, 0, int(top),
              TilePixels, TilePixels);
}

void DrawNpcFigure(Frame& f, int slot) {
    MapNpcSlot* n = f.state.MapNpcs.at(slot);
    // NPC numbers below 1 mark an empty slot.
    if (!n || n->NpcNum < 1)
        return;
    const NpcRecord* npc = f.state.NpcTable.at(n->NpcNum);
    // An NPC number with no record still goes to DrawFigure with sprite -1, so its expired attack
    // is cleared though nothing is drawn.
    const long long sprite = npc ? npc->Sprite : -1;
    DrawFigure(
        f, {sprite, n->X, n->Y, n->Dir, n->OffsetX, n->OffsetY, n->Attacking, n->AttackStartTick});
}

void DrawPlayerFigure(Frame& f, int index) {
    PlayerRecord* p = f.state.player(index);
    if (!p)
        return;
    DrawFigure(f, {p->Sprite, p->X, p->Y, p->Dir, p->OffsetX, p->OffsetY, p->Attacking,
                   p->AttackStartTick});
}

void DrawUpperLayer(Frame& f, int x, int y) {
    // Night shade applies only outside (Inside 0) while TimeOfDay is 1.
    const bool night = f.state.CurrentMap.Inside == 0 && f.state.TimeOfDay == 1;
    DrawTileUpper(f.back, f.sheets.tiles, f.state.CurrentMap.tile(x, y), x * TilePixels,
                  y * TilePixels, night);
}

// Same layer order as the scene, with no animation, open doors, night shade, items or figures.
void DrawMapTiles(QImage& back, const MapRecord& map, const Sheets& sheets) {
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            DrawTileLower(back, sheets.tiles, map.tile(x, y), x * TilePixels, y * TilePixels, false,
                          false);
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            DrawTileUpper(back, sheets.tiles, map.tile(x, y), x * TilePixels, y * TilePixels,
                          false);
}

// Lower layers for the whole map come first, because a figure's offset reaches into neighbouring
// tiles that must already be drawn; the upper layer comes after every figure so fringes cover
// them. Players are drawn after NPCs and so lie over them.
void ComposeScene(Frame& f) {
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            DrawLowerLayers(f, x, y);
    // Item, NPC and player slots are numbered from 1.
    for (int i = 1; i <= MapItemCapacity; ++i)
        if (f.state.MapItems[i].ItemNum > 0)
            DrawGroundItem(f, i);
    for (int i = 1; i <= MapNpcCapacity; ++i)
        DrawNpcFigure(f, i);
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (IsPlayerShown(f.state, i))
            DrawPlayerFigure(f, i);
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            DrawUpperLayer(f, x, y);
}

void DrawVitalBars(Frame& f, int index) {
    const PlayerRecord* p = f.state.player(index);
    // A player at 0 HP gets no bars.
    if (!p || p->HP == 0)
        return;
    // Bars follow the figure's drawn position, offset included, but not its lift.
    const int left = p->X * TilePixels + p->OffsetX;
    const int top = p->Y * TilePixels + p->OffsetY;
    // Every shown player gets the red backgrounds; only the local player and that player's party
    // partner get filled lengths.
    for (const BarRule& b : Bars)
        FillBox(f.back, left, top + b.top, left + TilePixels, top + b.top + BarHeight,
                BarBackground);
    const PlayerRecord* me = f.state.localPlayer();
    const bool filled = index == f.state.LocalPlayer || (me && index == me->PartyPartner);
    if (!filled)
        return;
    const std::array<int, 3> lengths = {BarLength(p->HP, p->MaxHP), BarLength(p->MP, p->MaxMP),
                                        BarLength(p->SP, p->MaxSP)};
    // A bar whose maximum is not known keeps only its background.
    for (std::size_t i = 0; i < Bars.size(); ++i)
        if (lengths[i] >= 0)
            FillBox(f.back, left, top + Bars[i].top, left + lengths[i],
                    top + Bars[i].top + BarHeight, Bars[i].fill);
}

void LabelPlayer(Frame& f, int index) {
    const PlayerRecord* p = f.state.player(index);
    if (!p)
        return;
    const QString name = f.state.GetPlayerName(index);
    QRgb color = PaletteColor(ColorBlack);
    // A player killer's name is bright red whatever the access level; access levels past 4 stay
    // black.
    if (p->PlayerKiller != 0)
        color = PaletteColor(ColorBrightRed);
    else if (p->Access < AccessNameColors.size())
        color = PaletteColor(AccessNameColors[p->Access]);
    f.text.draw(f.back, NameLeft(p->X, p->OffsetX, name), NameTop(p->Y, p->OffsetY), name, color);
}

void LabelNpc(Frame& f, int slot) {
    const MapNpcSlot* n = f.state.MapNpcs.at(slot);
    if (!n)
        return;
    const NpcRecord* npc = f.state.NpcTable.at(n->NpcNum);
    if (!npc)
        return;
    // Surrounding spaces are trimmed because NameLeft centres on the character count.
    const QString name = npc->Name.trimmed();
    f.text.draw(f.back, NameLeft(n->X, n->OffsetX, name), NameTop(n->Y, n->OffsetY), name,
                qRgb(255, 255, 255));
}

void DrawEditorLetters(Frame& f) {
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x) {
            const int a = f.state.CurrentMap.tile(x, y).Attribute;
            // Attribute 0, and any code past the table, draws no letter.
            if (a < 1 || a >= static_cast<int>(EditorLetters.size()))
                continue;
            const EditorLetter& l = EditorLetters[static_cast<std::size_t>(a)];
            // The letter sits 8 pixels into its tile.
            f.text.draw(f.back, x * TilePixels + 8, y * TilePixels + 8,
                        QString::fromLatin1(l.letter), PaletteColor(l.color));
        }
}

void DrawChatLine(Frame& f) {
    const QString& line = f.state.ChatLine;
    if (line.isEmpty())
        return;
    {
        // The painter lives in its own block so it has ended before the text cache writes pixels
        // into the same image.
        QPainter p(&f.back);
        p.fillRect(ChatStripRect, ChatStripColor);
    }
    // A line longer than the screen shows its end, where the typing goes on.
    const int fits = ScreenWidth / ScreenFont::Advance - 1;
    const QString shown = line.size() > fits ? line.right(fits) : line;
    f.text.draw(f.back, ChatLinePos.x(), ChatLinePos.y(), shown, ChatLineColor);
    // The tick count is taken unsigned so a negative count still gives a remainder of 0 or 1; the
    // caret shows in even 500 ms periods.
    if ((static_cast<std::uint32_t>(f.now) / CaretBlinkMs) % 2 == 0) {
        // The caret goes one pixel past the last character cell.
        const int x = ChatLinePos.x() + static_cast<int>(shown.size()) * ScreenFont::Advance + 1;
        QPainter p(&f.back);
        p.fillRect(QRect(QPoint(x, ChatLinePos.y() + 2), CaretSize), QColor(ChatLineColor));
    }
}

void DrawMapName(Frame& f) {
    const QString name = f.state.CurrentMap.Name.trimmed();
    // The text starts half the character count, rounded down, times 8 left of the middle: a
    // 10-character name starts at 256 - 40 = 216.
    const int left = ScreenWidth / 2 - static_cast<int>(name.size() / 2) * ScreenFont::Advance;
    f.text.draw(f.back, left, MapNameTop, name, MapNameColor(f.state.CurrentMap.Moral));
}

void DrawFrameRate(Frame& f) {
    // A negative rate hides the whole corner text.
    if (f.fps < 0)
        return;
    const auto latin1 = [](std::string_view t) {
        return QString::fromLatin1(t.data(), qsizetype(t.size()));
    };
    QString text = latin1(link_text::FrameRate).arg(f.fps);
    if (f.roundTripMs >= 0)
        text += latin1(link_text::RoundTrip).arg(f.roundTripMs);
    // The worst round trip goes one font height lower, only when a round trip is known and the
    // worst exceeds it.
    f.text.draw(f.back, FrameRatePos.x(), FrameRatePos.y(), text, PaletteColor(ColorWhite));
    // On a line of its own, clear of the map name in the middle.
    if (f.worstRoundTripMs > f.roundTripMs && f.roundTripMs >= 0)
        f.text.draw(f.back, FrameRatePos.x(), FrameRatePos.y() + f.text.font().height(),
                    latin1(link_text::WorstRoundTrip).arg(f.worstRoundTripMs),
                    PaletteColor(ColorWhite));
}

void DrawSilenceBanner(Frame& f) {
    // Zero or negative seconds show no banner.
    if (f.silentSeconds <= 0)
        return;
    const QString text =
        QString::fromLatin1(link_text::NoAnswer.data(), qsizetype(link_text::NoAnswer.size()))
            .arg(f.silentSeconds);
    // The box spans the text's width plus 10 pixels each side, and the text is centred vertically
    // in its 24 rows.
    const int width = static_cast<int>(text.size()) * ScreenFont::Advance;
    const int left = (ScreenWidth - width) / 2;
    FillBox(f.back, left - BannerPadding, BannerTop, left + width + BannerPadding,
            BannerTop + BannerHeight, BannerFill);
    f.text.draw(f.back, left, BannerTop + (BannerHeight - f.text.font().height()) / 2, text,
                PaletteColor(ColorYellow));
}

// Bars come before names, so where they meet the names lie over the bars.
void ComposeOverlay(Frame& f) {
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (IsPlayerShown(f.state, i))
            DrawVitalBars(f, i);
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (IsPlayerShown(f.state, i))
            LabelPlayer(f, i);
    for (int i = 1; i <= MapNpcCapacity; ++i)
        if (f.state.MapNpcs[i].NpcNum > 0)
            LabelNpc(f, i);
    if (f.state.EditorActive)
        DrawEditorLetters(f);
    DrawChatLine(f);
    DrawMapName(f);
    DrawFrameRate(f);
    DrawSilenceBanner(f);
    // Must follow every text draw of the frame, since it drops pictures not used since the
    // previous call and resets the used marks.
    f.text.endFrame();
}

} // namespace halvora
