/*
 * Gathers the message kinds the server builds with MessageBuilder, the chat palette numbers and
 * the player-facing texts, all as compile-time string views or ints, in namespaces reopened topic
 * by topic. Handlers turn a text into a QString with Text() and fill its %1, %2 and so on with
 * QString::arg, so each text's placeholders must match the count and order of the arg calls that
 * use it. On the wire each message kind is followed by the fields its sender appends, and those
 * layouts are noted below where the senders are shown.
 */
#pragma once
// Wire names the server sends, the texts it says, and its chat colours: each written once here.
#include <QString>
#include <string_view>

namespace halvora::server {

namespace out {
// Opens a message that carries one text; onBan builds one with the ban line as UTF-8 and hands it
// to out_.closeAccount.
inline constexpr std::string_view AlertMsg = "alertmsg";
inline constexpr std::string_view AllChars = "allchars";
inline constexpr std::string_view LoginOk = "loginok";
inline constexpr std::string_view NewCharClasses = "newcharclasses";
inline constexpr std::string_view ClassesData = "classesdata";
inline constexpr std::string_view InGame = "ingame";
inline constexpr std::string_view UpdateItem = "updateitem";
inline constexpr std::string_view UpdateNpc = "updatenpc";
inline constexpr std::string_view UpdateShop = "updateshop";
inline constexpr std::string_view UpdateSpell = "updatespell";
inline constexpr std::string_view PlayerInv = "playerinv";
// Fields: inventory slot, item number, value and durability, in that order, as onMapGetItem sends
// them.
inline constexpr std::string_view PlayerInvUpdate = "playerinvupdate";
inline constexpr std::string_view PlayerWornEq = "playerworneq";
inline constexpr std::string_view PlayerHp = "playerhp";
inline constexpr std::string_view PlayerMp = "playermp";
inline constexpr std::string_view PlayerSp = "playersp";
inline constexpr std::string_view PlayerStats = "playerstats";
inline constexpr std::string_view PlayerData = "playerdata";
inline constexpr std::string_view PlayerMove = "playermove";
inline constexpr std::string_view PlayerDir = "playerdir";
inline constexpr std::string_view PlayerXY = "playerxy";
// Fields: NPC slot, x, y, direction and movement kind, which is MoveWalking when worldTick makes
// an NPC wander.
inline constexpr std::string_view NpcMove = "npcmove";
// Fields: NPC slot and new direction, sent when a wandering NPC is blocked and only turns.
inline constexpr std::string_view NpcDir = "npcdir";
// Fields: NPC slot, NPC number, x, y and direction.
inline constexpr std::string_view SpawnNpc = "spawnnpc";
// Fields: item slot, item number, value, 0, x and y; a slot that empties is sent as its number
// followed by five zeros.
inline constexpr std::string_view SpawnItem = "spawnitem";
inline constexpr std::string_view CheckForMap = "checkformap";
inline constexpr std::string_view MapData = "mapdata";
// A fixed run of item slots with five numbers each; see mapItemMessage.
inline constexpr std::string_view MapItemData = "mapitemdata";
// A fixed run of NPC slots with four numbers each; see mapNpcMessage.
inline constexpr std::string_view MapNpcData = "mapnpcdata";
inline constexpr std::string_view MapDone = "mapdone";
// Fields: x, y, then 1 when the door opens or 0 when it closes.
inline constexpr std::string_view MapKey = "mapkey";
inline constexpr std::string_view SayMsg = "saymsg";
inline constexpr std::string_view BroadcastMsg = "broadcastmsg";
// A text followed by a colour number; kicks and bans are announced with it in colour::Global.
inline constexpr std::string_view GlobalMsg = "globalmsg";
inline constexpr std::string_view PlayerMsg = "playermsg";
inline constexpr std::string_view MapMsg = "mapmsg";
inline constexpr std::string_view AdminMsg = "adminmsg";
inline constexpr std::string_view PicRStats = "picrstats";
inline constexpr std::string_view Time = "time";
inline constexpr std::string_view PartyMember = "partymember";
// Fighting, items, spells and shops.
inline constexpr std::string_view Attack = "attack";
inline constexpr std::string_view NpcAttack = "npcattack";
inline constexpr std::string_view NpcDead = "npcdead";
inline constexpr std::string_view Trade = "trade";
inline constexpr std::string_view Spells = "spells";
} // namespace out

// Chat colours (numbers of the client's 16-colour palette): only the bright ones, which read
// well on the black chat box.
namespace colour {
// Emote and Private share 13, so the two kinds of line look alike in the chat box.
inline constexpr int Say = 15;       // white
inline constexpr int Emote = 13;     // pink
// Broadcast, NpcSay and StaffReply share 11.
inline constexpr int Broadcast = 11; // bright cyan
// Global and Hit share 14.
inline constexpr int Global = 14;    // yellow
// Admin and Arrival share 10.
inline constexpr int Admin = 10;     // bright green
inline constexpr int Private = 13;   // pink
inline constexpr int Info = 7;       // light grey
// Refusal and Hurt share 12; a player struck down by staff is told so in Hurt.
inline constexpr int Refusal = 12;   // bright red
inline constexpr int Arrival = 10;   // bright green
inline constexpr int Hit = 14;       // yellow: blows dealt, kills
inline constexpr int Hurt = 12;      // bright red: blows taken, deaths
inline constexpr int NpcSay = 11;    // bright cyan: NPCs and shopkeepers speaking
} // namespace colour

namespace text {
inline constexpr std::string_view BadVersion =
    "Your game is out of date. Version 4.1.5 is needed to play here.";
// The doubled backslash in the source is a single backslash in the text that is shown.
inline constexpr std::string_view AccountNameRule =
    "An account name is 3 to 20 letters, without numbers or keys like !@#$%^()\\/.";
inline constexpr std::string_view PasswordRule =
    "A password is 4 to 20 characters, letters, digits and punctuation, without blanks.";
inline constexpr std::string_view AccountTaken = "That account name is already taken.";
inline constexpr std::string_view AccountCreated =
    "Your account has been created. You may log in now.";
inline constexpr std::string_view WrongLogin = "Wrong account name or password.";
inline constexpr std::string_view AlreadyOnline = "That account is already logged in.";
inline constexpr std::string_view AlreadyInWorld = "That character is already in the world.";
inline constexpr std::string_view AccountDeleted =
    "Your account and its characters have been deleted.";
inline constexpr std::string_view CannotDeleteOnline =
    "An account that is logged in cannot be deleted.";
inline constexpr std::string_view CharNameRule =
    "A character name is 3 to 20 letters or digits and starts with a letter.";
inline constexpr std::string_view CharNameTaken = "That character name is already taken.";
inline constexpr std::string_view SlotTaken =
    "That character slot is already in use. Delete its character first.";
inline constexpr std::string_view BadClass = "That class does not exist.";
inline constexpr std::string_view EmptySlot = "There is no character in that slot.";
inline constexpr std::string_view ServerFull =
    "The world is full right now. Please try again in a few minutes.";
// Sent when a database write fails: adding a ban, clearing bans, setting a level or storing the
// message of the day.
inline constexpr std::string_view StorageFailed =
    "The server could not save that. Please try again.";
inline constexpr std::string_view TooFast =
    "Slow down: the server is ignoring some of your requests.";
inline constexpr std::string_view TooManyTries = "Too many attempts. Please wait a moment.";
inline constexpr std::string_view Busy = "The server is busy. Please try again in a moment.";
inline constexpr std::string_view ChatTooFast = "You are talking too fast.";
// %1 comes through Who, so an empty name reads as Nobody is not online.
inline constexpr std::string_view NotOnline = "%1 is not online.";
// Shown when giveItem finds no slot; the item stays where it lay.
inline constexpr std::string_view InventoryFull = "Your inventory is full.";
// Used when no item lies on the player's own tile.
inline constexpr std::string_view NothingHere = "There is nothing here to pick up.";
// Game rules (waiting for a map: WaitForMap below).
inline constexpr std::string_view NotAlive = "You cannot do that while dead.";
inline constexpr std::string_view SafeZone = "This is a safe place: no fighting here.";
inline constexpr std::string_view NowPlayerKiller =
    "You attacked a peaceful player and are now marked as a player-killer.";
inline constexpr std::string_view EmptyInventorySlot = "There is no item in that slot.";
inline constexpr std::string_view NoSpell = "There is no spell in that slot.";
inline constexpr std::string_view NoStatPoints = "You have no statistic points to spend.";
inline constexpr std::string_view NoShop = "There is no shop here.";
inline constexpr std::string_view NoRepairs = "This shop does not repair items.";
inline constexpr std::string_view NoInn = "You can only sleep at an inn.";
inline constexpr std::string_view NoRoomToDrop = "There is no room to drop anything here.";
// The escaped quotes put double quotes around the option label inside the text.
inline constexpr std::string_view NeedsTls =
    "This server accepts only secure connections. Turn on \"Secure connection (TLS)\" under Ip "
    "Config and connect again.";
// %1 is the character's name.
inline constexpr std::string_view Welcome =
    "Welcome to Halvora, %1! Arrow keys walk, Ctrl attacks, Enter picks up; /help lists the "
    "commands.";
} // namespace text

// Staff tools and editors.
namespace out {
inline constexpr std::string_view ItemEditor = "itemeditor";
inline constexpr std::string_view NpcEditor = "npceditor";
inline constexpr std::string_view ShopEditor = "shopeditor";
inline constexpr std::string_view SpellEditor = "spelleditor";
inline constexpr std::string_view EditItem = "edititem";
inline constexpr std::string_view EditNpc = "editnpc";
inline constexpr std::string_view EditShop = "editshop";
inline constexpr std::string_view EditSpell = "editspell";
inline constexpr std::string_view EditMap = "editmap";
inline constexpr std::string_view MapReport = "mapreport";
inline constexpr std::string_view ReportMap = "reportmap";
} // namespace out

namespace colour {
// Same palette number as Broadcast and NpcSay.
inline constexpr int StaffReply = 11; // bright cyan: what a staff command did
} // namespace colour

namespace text {
// %1 is the staff level that is required.
inline constexpr std::string_view NotAuthorized =
    "You are not authorized to carry out that action (staff level %1 is needed).";
inline constexpr std::string_view Banned = "This account is banned from this server.";
// %1 is the staff member's name; KickedBy goes out through alert, and BannedBy goes inside the
// AlertMsg that closes the account's connections.
inline constexpr std::string_view KickedBy = "You have been kicked by %1.";
inline constexpr std::string_view BannedBy = "You have been banned by %1.";
// Shown to the target in colour::Hurt just before killPlayer runs.
inline constexpr std::string_view StruckDownBy = "You have been struck down by %1.";
inline constexpr std::string_view YouStruckDown = "You struck down %1.";
// Sent by mapReady while the player is still awaiting a map.
inline constexpr std::string_view WaitForMap = "Wait until the map has loaded.";
// %1 is the map number exactly as requested.
inline constexpr std::string_view NoSuchMap = "Map %1 does not exist.";
// %1 comes through Who, like NotOnline.
inline constexpr std::string_view NoSuchPlayer = "There is no player called %1.";
// %1 is the character's name: the stored form when online, the typed one when offline.
inline constexpr std::string_view AboveYourLevel =
    "%1's staff level is above yours: you cannot do that to them.";
// Filled with motd_ and sent in colour::Global by showMotd.
inline constexpr std::string_view MessageOfTheDay = "Message of the day: %1";
// Has three slots; lowercase texts that end in a full stop, such as Malformed and
// OnlyMapYouStandOn, read as a fitting %3.
inline constexpr std::string_view NotSaved = "%1 %2 was not saved: %3";
inline constexpr std::string_view Malformed = "a field of it is malformed.";
inline constexpr std::string_view MalformedRequest =
    "The server could not read that request: a field of it is malformed.";
} // namespace text

// Chat, the party and looking around.
namespace text {
inline constexpr std::string_view SayLine = "%1: %2";
// Two slots joined by one blank; onSearch also uses it for an item's amount and name.
inline constexpr std::string_view EmoteLine = "%1 %2";
inline constexpr std::string_view GlobalLine = "[All] %1: %2";
inline constexpr std::string_view StaffLine = "[Staff] %1: %2";
inline constexpr std::string_view AdminLine = "[Admin] %1: %2";
inline constexpr std::string_view Nobody = "Nobody";
inline constexpr std::string_view TellsYou = "%1 tells you: %2";
inline constexpr std::string_view YouTell = "You tell %1: %2";
inline constexpr std::string_view NobodyElseOnline = "There are no other players online.";
// %1 takes the verb and %3 the plural ending, as in There is 1 other player online against There
// are 3 other players online.
inline constexpr std::string_view WhoIsOnline = "There %1 %2 other player%3 online: %4.";
inline constexpr std::string_view PlayerInfo = "%1 is a level %2 %3, in %4.";
inline constexpr std::string_view UnknownPlace = "parts unknown";
// This and PlayerInfoParty begin with a blank so they can be appended to PlayerInfo.
inline constexpr std::string_view PlayerInfoStaff = " Staff level %1.";
inline constexpr std::string_view PlayerInfoParty = " In a party with %1.";
inline constexpr std::string_view PartyWithYourself = "You cannot form a party with yourself.";
inline constexpr std::string_view AlreadyInParty = "You are already in a party. Type /leave first.";
inline constexpr std::string_view OtherInParty = "%1 is already in a party.";
inline constexpr std::string_view PartyInvite =
    "%1 invites you to a party. Type /join to accept or /leave to decline.";
inline constexpr std::string_view YouInvited = "You invited %1 to a party.";
inline constexpr std::string_view NoInvite = "Nobody has invited you to a party.";
inline constexpr std::string_view YouJoined = "You joined %1's party.";
inline constexpr std::string_view OtherJoined = "%1 joined your party.";
inline constexpr std::string_view OtherDeclined = "%1 declined your party.";
inline constexpr std::string_view YouDeclined = "You declined the party.";
inline constexpr std::string_view NotInParty = "You are not in a party.";
inline constexpr std::string_view YouLeft = "You left the party.";
inline constexpr std::string_view OtherLeft = "%1 left the party.";
inline constexpr std::string_view DayToNight = "You turned the day into night.";
inline constexpr std::string_view NightToDay = "You turned the night into day.";
// %1 is the amount, the map slot's value, and %2 the trimmed item name.
inline constexpr std::string_view PickedUp = "You picked up %1 %2.";
// %3 is the class name, looked up through a clamped index.
inline constexpr std::string_view LookPlayer = "%1, a level %2 %3";
inline constexpr std::string_view LookItem = "%1 %2";
inline constexpr std::string_view LookNothing = "You see nothing special there.";
// %1 is the list of what was seen, joined with a comma and a blank.
inline constexpr std::string_view LookSeen = "You see %1.";
} // namespace text

// Fighting.
namespace text {
inline constexpr std::string_view NoFight = "%1 does not want to fight.";
inline constexpr std::string_view NpcBlocksBlow = "The %1 blocks your blow.";
inline constexpr std::string_view YouHitNpc = "%1You hit the %2 for %3.";
// The %1 at the start of YouHitNpc, YouHitPlayer and NpcHitsYou leaves room for a prefix, and this
// one ends with a blank to fit there.
inline constexpr std::string_view CriticalHit = "Critical hit! ";
inline constexpr std::string_view PlayerBlocksBlow = "%1 blocks your blow.";
inline constexpr std::string_view YouBlockPlayer = "You block %1's blow.";
inline constexpr std::string_view YouHitPlayer = "%1You hit %2 for %3.";
inline constexpr std::string_view PlayerHitsYou = "%1 hits you for %2.";
inline constexpr std::string_view YouKilledNpc = "You killed the %1. +%2 experience.";
inline constexpr std::string_view KilledByNpc = "%1 was killed by a %2.";
inline constexpr std::string_view KilledByPlayer = "%1 was killed by %2.";
inline constexpr std::string_view HasDied = "%1 has died.";
// %1 is the place where the player wakes.
inline constexpr std::string_view YouDied = "You have died. You wake up in %1.";
// %2 is the number of statistic points left to spend.
inline constexpr std::string_view YouLevelUp =
    "You reached level %1! You have %2 statistic points to spend.";
inline constexpr std::string_view OtherLevelUp = "%1 reached level %2.";
inline constexpr std::string_view NearlyWornOut = "Your %1 is nearly worn out.";
inline constexpr std::string_view ItemBroke = "Your %1 broke!";
inline constexpr std::string_view YouBlockNpc = "You block the %1's attack.";
inline constexpr std::string_view NpcHitsYou = "%1The %2 hits you for %3.";
} // namespace text

// Items.
namespace text {
inline constexpr std::string_view TakeOff = "You take off the %1.";
inline constexpr std::string_view PutOn = "You put on the %1.";
inline constexpr std::string_view Drink = "You drink the %1.";
inline constexpr std::string_view DrinkFoul = "You drink the %1. It tastes foul!";
inline constexpr std::string_view ScrollBlank = "The %1 is blank.";
inline constexpr std::string_view OnlyClassLearns = "Only a %1 can learn %2.";
inline constexpr std::string_view AlreadyKnown = "You already know %1.";
inline constexpr std::string_view NoRoomForSpells = "You cannot learn any more spells.";
inline constexpr std::string_view YouLearn = "You learn %1.";
inline constexpr std::string_view KeyFitsNothing = "The key fits nothing here.";
inline constexpr std::string_view DoorOpensKeyStays = "The door opens. The key stays in the lock.";
inline constexpr std::string_view DoorOpens = "The door opens.";
inline constexpr std::string_view MoneyIsForShops = "Money is spent in shops.";
inline constexpr std::string_view CannotUse = "You cannot use the %1.";
inline constexpr std::string_view DropAmount = "You drop %1 %2.";
inline constexpr std::string_view DropOne = "You drop the %1.";
} // namespace text

// Shops and inns.
namespace text {
inline constexpr std::string_view TradeNotOffered = "That trade is not offered here.";
// %1 is the amount needed, %2 what it is counted in.
inline constexpr std::string_view YouNeed = "You need %1 %2 for that.";
// Two amount and name pairs: the first is given, the second received.
inline constexpr std::string_view YouTrade = "You trade %1 %2 for %3 %4.";
inline constexpr std::string_view CannotRepair = "The %1 cannot be repaired.";
inline constexpr std::string_view AsGoodAsNew = "The %1 is as good as new.";
inline constexpr std::string_view RepairCosts = "Repairing the %1 costs %2 %3.";
inline constexpr std::string_view Repaired = "Your %1 is repaired for %2 %3.";
inline constexpr std::string_view BedCosts = "A bed costs %1 %2.";
inline constexpr std::string_view SleptWell = "You sleep soundly and wake up refreshed.";
} // namespace text

// Spells and training.
namespace text {
inline constexpr std::string_view NotReadyToCast = "You are not ready to cast again.";
inline constexpr std::string_view ClassCannotCast = "Your class cannot cast %1.";
inline constexpr std::string_view LevelToCast = "You must be level %1 to cast %2.";
inline constexpr std::string_view ManaToCast = "You need %1 mana to cast %2.";
inline constexpr std::string_view NothingToCastAt = "There is nothing to cast %1 at.";
inline constexpr std::string_view Fizzles = "%1 fizzles.";
inline constexpr std::string_view CastReceive = "You cast %1 and receive %2 %3.";
inline constexpr std::string_view SpellHitsNpc = "Your %1 hits the %2 for %3.";
inline constexpr std::string_view SpellWeakensNpc = "Your %1 weakens the %2.";
inline constexpr std::string_view CastRegain = "You cast %1 and regain %2 %3.";
inline constexpr std::string_view CastOn = "You cast %1 on %2.";
inline constexpr std::string_view CastOnYou = "%1 casts %2 on you: +%3 %4.";
inline constexpr std::string_view SpellHitsPlayer = "Your %1 hits %2: -%3 %4.";
inline constexpr std::string_view SpellHitsYou = "%1's %2 hits you: -%3 %4.";
inline constexpr std::string_view StatAtMost = "Your %1 cannot rise any further.";
// %3 is the number of points still to spend.
inline constexpr std::string_view StatRises = "Your %1 rises to %2. %3 points left.";
} // namespace text

// Arriving and leaving.
namespace text {
inline constexpr std::string_view HasEntered = "%1 has entered Halvora.";
inline constexpr std::string_view HasLeft = "%1 has left Halvora.";
} // namespace text

// Editors.
namespace text {
inline constexpr std::string_view ItemSaved = "Item %1 (%2) saved.";
inline constexpr std::string_view NpcSaved = "NPC %1 (%2) saved.";
inline constexpr std::string_view ShopSaved = "Shop %1 (%2) saved.";
inline constexpr std::string_view SpellSaved = "Spell %1 (%2) saved.";
// %3 is the revision number the saved map received.
inline constexpr std::string_view MapSaved = "Map %1 (%2) saved as revision %3.";
inline constexpr std::string_view OnlyMapYouStandOn =
    "you can only send the map you stand on (map %1).";
} // namespace text

// Staff tools.
namespace text {
// %1 is the trimmed map name, or ? when there is no record, and %2 is the map number.
inline constexpr std::string_view MapAndNumber = "%1 (map %2)";
// %1 is a MapAndNumber label; %2 and %3 are column and row.
inline constexpr std::string_view YouAreAt = "You are on %1 at %2, %3.";
inline constexpr std::string_view WarpToYourself = "You cannot warp to yourself.";
inline constexpr std::string_view NoFreeTileNear = "There is no free tile near %1.";
// %1 is the target's name; %2 to %4 are the map label and the tile where the caller landed.
inline constexpr std::string_view YouWarpedTo = "You warped to %1 on %2 at %3, %4.";
inline constexpr std::string_view AlreadyHere = "You are already here.";
inline constexpr std::string_view NoFreeTileNearYou = "There is no free tile near you.";
// %1 is the caller's name, shown to the warped player in the StaffReply colour.
inline constexpr std::string_view WarpedYou = "%1 warped you to them.";
// %1 is the warped player, followed by the map label and the tile where they landed.
inline constexpr std::string_view YouWarpedToYou = "You warped %1 to you, on %2 at %3, %4.";
inline constexpr std::string_view NoFreeTileOn = "There is no free tile on %1.";
// The map label and the tile where the caller actually landed, which can differ from their old
// tile.
inline constexpr std::string_view YouWarpedToMap = "You warped to %1 at %2, %3.";
inline constexpr std::string_view KickYourself = "You cannot kick yourself.";
inline constexpr std::string_view WasKicked = "%1 has been kicked by %2.";
// %1 is the name copied before the connection was closed.
inline constexpr std::string_view YouKicked = "You kicked %1.";
inline constexpr std::string_view BanYourself = "You cannot ban yourself.";
inline constexpr std::string_view WasBanned = "%1 has been banned by %2.";
// %1 is the character, %2 the account name.
inline constexpr std::string_view YouBanned = "You banned %1 (account %2).";
inline constexpr std::string_view BanListEmpty = "The ban list is empty.";
inline constexpr std::string_view BanListHead = "Ban list (%1):";
// %4 is the ban time, already formatted in UTC.
inline constexpr std::string_view BanListLine = "%1 (account %2), banned by %3 on %4";
// %2 is empty for one ban and s for any other count.
inline constexpr std::string_view BansCleared = "You cleared the ban list (%1 ban%2 lifted).";
// %1 is the number as asked, even one out of range such as -1.
inline constexpr std::string_view NoSuchSprite = "There is no sprite %1.";
inline constexpr std::string_view SpriteNow = "Your sprite is now %1.";
// %1 is the caller's own level.
inline constexpr std::string_view LevelAboveYours = "You cannot give a level above your own (%1).";
inline constexpr std::string_view SetYourLevel = "%1 set your staff level to %2.";
// %1 is the character, %2 the new level.
inline constexpr std::string_view LevelNow = "%1's staff level is now %2.";
// Starts with a blank because it is appended to LevelNow when the settings turn the new level into
// another.
inline constexpr std::string_view SettingsGiveLevel =
    " The server's settings give that account level %1 at its next login.";
// %1 is the map label.
inline constexpr std::string_view YouRespawned = "You respawned %1.";
inline constexpr std::string_view MotdCleared = "You cleared the message of the day.";
inline constexpr std::string_view MotdNow = "The message of the day is now: %1";
// Number, trimmed name, then either nothing or ReportHere, whose leading blank separates it,
// giving for example 3 Town (2 here).
inline constexpr std::string_view ReportLine = "%1 %2%3";
inline constexpr std::string_view ReportHere = " (%1 here)";
// %1 counts every map of the world, with or without players on it.
inline constexpr std::string_view ReportHead = "The world has %1 maps:";
} // namespace text

// Limits that keep one player or address from taking more than its share.
namespace text {
inline constexpr std::string_view TooManyFromAddress =
    "Too many players from your address are in the world. Please try again later.";
inline constexpr std::string_view ItemsTooFast = "You are moving items too fast. Wait a moment.";
// %1 is the required minutes, %2 those still to go.
inline constexpr std::string_view NewCharacterKeepsGoods =
    "A new character cannot drop anything until it has been in the game for %1 minutes (%2 "
    "more).";
} // namespace text

// The texts above as Qt strings.
inline QString Text(std::string_view t) {
    // Converts as Latin-1, so every text above must stay within Latin-1; a character written as
    // several UTF-8 bytes would show as several wrong characters.
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
}

// A name as typed, for a refusal: "Nobody" when it was left empty.
inline QString Who(const QString& name) {
    // Used in refusals so that an empty name still gives a readable line.
    return name.isEmpty() ? Text(text::Nobody) : name;
}

} // namespace halvora::server
