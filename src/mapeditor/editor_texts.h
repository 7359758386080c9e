/*
 * Holds the map editor's fixed strings, plus two tables that pair each layer or tile attribute
 * with an object name, a caption and its enum value. Strings with %1 or %2 carry QString::arg
 * style markers to be filled; the rest are shown as they stand. The map dialogs take their window
 * titles, field captions and Ok and Cancel buttons from here.
 */
#pragma once
// The map editor's own texts: captions, questions and the names in its lists.
#include "map_edit.h"
#include <array>

namespace halvora::editor_text {

// One row of the layer table: an object name, the caption shown, the layer it stands for and the
// question asked before clearing it.
struct LayerOption {
    const char* name;
    const char* caption;
    EditorLayer layer;
    const char* clearQuestion;
};
// Four layers in the order Ground, Mask, Animation, Fringe. Each has its own clearing question,
// while ClearAttributesQuestion covers the attributes as a whole.
inline constexpr std::array<LayerOption, 4> LayerOptions = {{
    {"optGround", "Ground", EditorLayer::Ground,
     "Are you sure you wish to clear the ground layer?"},
    {"optMask", "Mask", EditorLayer::Mask, "Are you sure you wish to clear the mask layer?"},
    {"optAnim", "Animation", EditorLayer::Anim,
     "Are you sure you wish to clear the animation layer?"},
    {"optFringe", "Fringe", EditorLayer::Fringe,
     "Are you sure you wish to clear the fringe layer?"},
}};

// One row of the attribute table: an object name, the caption shown and the attribute it stands
// for.
struct AttributeOption {
    const char* name;
    const char* caption;
    EditorAttribute attribute;
};
// Eight attributes. A caption need not match its enum name: Kill is captioned "Death (Kill)".
inline constexpr std::array<AttributeOption, 8> AttributeOptions = {{
    {"optBlocked", "Blocked", EditorAttribute::Blocked},
    {"optWarp", "Warp", EditorAttribute::Warp},
    {"optItem", "Item", EditorAttribute::Item},
    {"optNpcAvoid", "Npc Avoid", EditorAttribute::NpcAvoid},
    {"optKey", "Key", EditorAttribute::Key},
    {"optKeyOpen", "Key Open", EditorAttribute::KeyOpen},
    {"optHeal", "Heal", EditorAttribute::Heal},
    {"optKill", "Death (Kill)", EditorAttribute::Kill},
}};

inline constexpr const char* ClearAttributesQuestion =
    "Are you sure you wish to clear the attributes on this map?";
inline constexpr const char* BoxTitle = " ";

// Panel captions.
inline constexpr const char* Layers = "Layers";
inline constexpr const char* Attributes = "Attributes";
inline constexpr const char* Fill = "Fill";
inline constexpr const char* Clear = "Clear";
inline constexpr const char* Properties = "Properties";
inline constexpr const char* Send = "Send";
// Ok and Cancel label the two buttons that finishLayout adds to every map dialog.
inline constexpr const char* Cancel = "Cancel";
inline constexpr const char* Ok = "Ok";
inline constexpr const char* Undo = "Undo";
inline constexpr const char* Redo = "Redo";
inline constexpr const char* SelectedTile = "Tile %1";
inline constexpr const char* PointerTile = "Pointer: %1";

// Field captions of the dialogs; a refused value is named by the same caption.
inline constexpr const char* MapField = "Map";
inline constexpr const char* XField = "X";
inline constexpr const char* YField = "Y";
inline constexpr const char* ItemField = "Item";
inline constexpr const char* ValueField = "Value";
inline constexpr const char* NameField = "Name";
inline constexpr const char* UpField = "Up";
inline constexpr const char* DownField = "Down";
inline constexpr const char* LeftField = "Left";
inline constexpr const char* RightField = "Right";
inline constexpr const char* MoralField = "Moral";
inline constexpr const char* BootMapField = "Boot Map";
inline constexpr const char* BootXField = "Boot X";
inline constexpr const char* BootYField = "Boot Y";
inline constexpr const char* MusicField = "Music";
inline constexpr const char* ShopField = "Shop";

// Dialog captions.
inline constexpr const char* MapPropertiesCaption = "Map Properties";
// Each dialog passes its caption to MapEditorDialog, which uses it as the window title.
inline constexpr const char* MapWarpCaption = "Map Warp";
inline constexpr const char* MapItemCaption = "Map Item";
inline constexpr const char* MapKeyCaption = "Map Key";
inline constexpr const char* KeyOpenCaption = "Key Open";

// Four names in list order, with None at index 0.
inline constexpr std::array<const char*, 4> MoralNames = {"None", "Safe Zone", "Arena", "War"};
inline constexpr const char* NoShop = "No Shop";
inline constexpr const char* NoNpc = "No NPC";
inline constexpr const char* InsideCaption = "Is the map Lit Up?";
inline constexpr const char* TakeKeyCaption = "Take key away upon use";
inline constexpr const char* NpcsCaption = "NPC's";
// The warp dialog's starting map text, and the text it is reset to whenever the typed map leaves 1
// to 1000.
inline constexpr const char* FirstWarpMap = "1";

// Selecting, pasting and flipping.
inline constexpr const char* Select = "Select";
inline constexpr const char* SelectTip =
    "Drag a rectangle on the map (Alt+S). Ctrl+C copies it, Ctrl+X cuts it, Ctrl+V pastes at the "
    "pointer; Esc clears.";
inline constexpr const char* FlipLeftRight = "Flip H";
inline constexpr const char* FlipLeftRightTip = "Flip the pasted piece left to right (Alt+H)";
inline constexpr const char* FlipTopBottom = "Flip V";
inline constexpr const char* FlipTopBottomTip = "Flip the pasted piece top to bottom (Alt+V)";

// The status line.
inline constexpr const char* PointerMapTile = "At %1, %2";
inline constexpr const char* SelectionSize = "%1 x %2 selected";
inline constexpr const char* UnsentChanges = "unsent changes";
// Three spaces set between the parts of the status line.
inline constexpr const char* StatusSeparator = "   ";

// Drafts of the unsent map.
inline constexpr const char* RestoreDraftQuestion = "Restore the unsent changes of %1?";
// A Qt date-time format: MM is the month, mm the minutes and HH a 24-hour hour.
inline constexpr const char* DraftDateFormat = "yyyy-MM-dd HH:mm";
inline constexpr const char* KeepDraftQuestion =
    "Keep the unsent changes as a draft? It is offered the next time the editor opens on this "
    "map.";
inline constexpr const char* DamagedDraft =
    "The draft of map %1 could not be read and was removed.";

} // namespace halvora::editor_text
