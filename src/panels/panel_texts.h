/*
 * Holds the panels' and dialogs' fixed texts as string_view constants, grouped by the panel that
 * shows them. Most are captions. Some are chat lines that the panel rules send in the refusal
 * colour, and some are box hints that are sent unchanged if the user never edits them.
 */
#pragma once
// The captions and texts of the game's panels and dialogs, each in one place.
#include <array>
#include <string_view>

namespace halvora::panel_text {

// Inventory panel.
inline constexpr std::string_view FreeInventorySlot = "<free inventory slot>";
// Appended to a worn item's name when no bonus line precedes it.
inline constexpr std::string_view WornSuffix = " (worn)";
// Has one more leading space than WornSuffix, for use after a bonus line.
inline constexpr std::string_view WornSuffixAfterBonus = "  (worn)";
// Starts a bonus line, and is followed by the amount and the matching BonusWords entry.
inline constexpr std::string_view BonusLead = "   +";
// The whole line used for a speed bonus, in place of BonusLead with a word.
inline constexpr std::string_view SpeedBonus = "   + Movement Speed";
// BonusStat 1..4.
inline constexpr std::array<std::string_view, 4> BonusWords = {"STR", "DEF", "SPEED", "MAGIC"};
inline constexpr std::string_view InventoryTitle = "Inventory";
inline constexpr std::string_view ItemDescription = "Item Description";
inline constexpr std::string_view UseItem = "Use Item";
inline constexpr std::string_view DropItem = "Drop Item";
inline constexpr std::string_view Cancel = "Cancel";
inline constexpr std::string_view Equipment = "Equipment";

// Spells and statistics.
inline constexpr std::string_view SpellsTitle = "Spells";
inline constexpr std::string_view Cast = "Cast";
// Sent by CastSpell for an entry out of range or an empty slot.
inline constexpr std::string_view NoSpellHere = "No spell here.";
// Sent by CastSpell when the player is not standing.
inline constexpr std::string_view CannotCastWhileWalking = "Cannot cast while walking!";
inline constexpr std::string_view StatisticsTitle = "Statistics";
// In the field order of "picrstats".
inline constexpr std::array<std::string_view, 8> StatCaptions = {
    "Level", "TNL", "Strength", "Defense", "Magic", "Speed", "Critical", "Block"};

// Training.
inline constexpr std::string_view TrainingCaption = "Training";
inline constexpr std::string_view TrainingPrompt = "What stat would you like to train?";
// List position = the code the server receives.
inline constexpr std::array<std::string_view, 4> TrainingStats = {"Strength", "Defense", "Magic",
                                                                  "Speed"};
inline constexpr std::string_view TrainStat = "Train Stat";

// Trade and repair.
inline constexpr std::string_view TradeCaption = "Trade";
inline constexpr std::string_view TradingTitle = "Trading";
inline constexpr std::string_view Deal = "Deal";
inline constexpr std::string_view FixItem = "Fix Item";
inline constexpr std::string_view FixItemPrompt = "Please select the item you wish to fix.";
inline constexpr std::string_view Item = "Item";
// Shown for a repair list slot with no item in it.
inline constexpr std::string_view UnusedSlot = "Unused Slot";

// Drop amount.
inline constexpr std::string_view DropCaption = "Drop Item";
inline constexpr std::string_view Amount = "Amount";
inline constexpr std::string_view Ok = "Ok";

// Admin panel.
inline constexpr std::string_view AdminTitle = "Admin Panel";
// The boxes' starting texts, sent as they are when left alone.
inline constexpr std::string_view PlayerHint = "Player";
inline constexpr std::string_view MapHint = "Map";
inline constexpr std::string_view SpriteHint = "Sprite";
// Starts with no digit, so TypedAccessLevel refuses it and a Set Access with the box left alone
// changes no one's level.
inline constexpr std::string_view AccessHint = "Access #";
// Sent by RunAdminButton when the player's access is below the button's minimum.
inline constexpr std::string_view NotAuthorized = "You are not authorized to carry out that action";
// The range matches the one-byte limit that TypedAccessLevel applies.
inline constexpr std::string_view BadAccessLevel =
    "The access level must be a number from 0 to 255.";
inline constexpr std::string_view Close = "Close";

} // namespace halvora::panel_text
