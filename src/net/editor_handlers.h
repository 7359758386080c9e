#pragma once
// The content editors' messages: the four definition lists and the map report that fill the
// index picker, and the four whole definitions that open an editor. The picker's rows, its
// mode flags and the requests its Edit (or Warp) sends are ruled here, without widgets.
#include "data/constants.h"
#include "dispatcher.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>

namespace halvora {

class AppPaths;
class ClientState;

// What the picker lists, in the order Edit walks the mode flags.
enum class IndexList { Items, Npcs, Shops, Spells, MapReport };
inline constexpr int IndexListCount = 5;

// The list message of each list.
inline constexpr std::array<std::string_view, IndexListCount> IndexListMessages = {
    "itemeditor", "npceditor", "shopeditor", "spelleditor", "mapreport"};
// The map report lists maps 1..1000.
inline constexpr int MapReportSize = 1000;
// Rows per list.
inline constexpr std::array<int, IndexListCount> IndexListSizes = {
    ItemCapacity, NpcCapacity, ShopCapacity, SpellCapacity, MapReportSize};

inline constexpr const char* IndexCaption = "Index";
inline constexpr const char* IndexEditCaption = "Edit";
inline constexpr const char* IndexWarpCaption = "Warp";
inline constexpr const char* IndexDoneCaption = "Done";

enum class EditorKind { Item, Npc, Shop, Spell };

// What the editor messages need from the user interface.
class EditorUi {
public:
    virtual ~EditorUi() = default;
    // Shows the picker (not modal) with these rows, the first selected; `okCaption` is "Edit"
    // or "Warp". Row k is record k + 1.
    virtual void showIndex(const QString& okCaption, const QStringList& rows) = 0;
    // The record is stored; open its editor (it reads the record back from the table).
    virtual void openEditor(EditorKind kind, int number) = 0;
};

// A list message sets its own mode flag and clears the other four, so one Edit never sends
// requests for two lists.
void SetIndexMode(ClientState& state, IndexList list);
// The picker's Done.
void ClearIndexModes(ClientState& state);
// "Warp" while the map report is listed, "Edit" otherwise.
QString IndexOkCaption(const ClientState& state);

// n, ": " and the trimmed name for every record of the list; for the map report, the 20 stored
// name characters of each cached map as they are (none for a map not cached). Reading the
// cache creates no file or folder.
QStringList IndexRows(const ClientState& state, const AppPaths& paths, IndexList list);

// The picker's row of a record just saved, when the picker lists that kind of record: the row
// shows the name as saved rather than as listed.
std::optional<QString> IndexRowAfterSave(const ClientState& state, EditorKind kind, int number);

// What Edit (or Warp) sends for record `number`: one request per mode flag that is set, in the
// order items, NPCs, shops, spells, map report.
QList<QByteArray> IndexRequests(const ClientState& state, int number);

void RegisterEditorHandlers(Dispatcher& dispatcher, ClientState& state, const AppPaths& paths,
                            EditorUi& ui);

} // namespace halvora
