#pragma once
// Composes one frame of the current map into the 512 x 384 back buffer from the state and
// the sheets. Drawing reads the state; the one thing it changes is ending an expired attack
// animation of a figure.
#include "screen_text.h"
#include "sheets.h"
#include <QImage>
#include <cstdint>

namespace halvora {

class ClientState;
struct MapRecord;

// Everything one frame is drawn from.
struct Frame {
    QImage& back;
    ClientState& state;
    const Sheets& sheets;
    ShadowedTextCache& text;
    std::int32_t now = 0; // tick count of the pass
    int animPhase = 0;    // 0 shows masks, 1 animation cells
    int fps = -1;         // the frame rate shown in the corner; none when negative
    int roundTripMs = -1; // shown beside the frame rate when both are known
    int worstRoundTripMs = -1;
    int silentSeconds = 0; // a banner says the server has not answered for so long; 0: none
};

QImage MakeBackBuffer(); // 512 x 384, Format_RGB32

// The scene: lower layers, map items, NPCs, players on the local player's map, upper layer.
void ComposeScene(Frame& f);
// Over the scene: vital bars, player and NPC names, editor letters, chat line, map name.
void ComposeOverlay(Frame& f);

// The single operations, in the order the frame uses them.
void DrawLowerLayers(Frame& f, int x, int y);
void DrawGroundItem(Frame& f, int slot);
void DrawNpcFigure(Frame& f, int slot);
void DrawPlayerFigure(Frame& f, int index);
void DrawUpperLayer(Frame& f, int x, int y);
void DrawVitalBars(Frame& f, int index);
void LabelPlayer(Frame& f, int index);
void LabelNpc(Frame& f, int slot);
void DrawEditorLetters(Frame& f);
void DrawChatLine(Frame& f);
void DrawMapName(Frame& f);
void DrawFrameRate(Frame& f);

// The tiles of one map as the play screen shows them by day with every door shut (ground, mask
// and fringe; no items or figures), into the top-left 512 x 384 pixels of `back`.
void DrawMapTiles(QImage& back, const MapRecord& map, const Sheets& sheets);

// Players drawn on this frame: in use and on the local player's map.
bool IsPlayerShown(const ClientState& state, int index);
// The walking or attacking frame (0 standing, 1 walking, 2 attacking) of a figure.
int FigureFrame(int dir, int offsetX, int offsetY, bool attacking, std::int32_t sinceAttack);

} // namespace halvora
