/*
 * Keeps the index picker's state in ClientState and turns editor messages into table updates and
 * UI calls. Each list message sets exactly one mode flag through SetIndexMode and shows the rows
 * built by IndexRows. The picker's Edit or Warp then gets from IndexRequests one request for each
 * set flag, built by the function at the same index in EditRequests. The four record messages
 * decode a whole record into its table through StoreAndOpen and open its editor, and
 * IndexRowAfterSave gives the refreshed row of a saved record while its list is shown.
 */
#include "editor_handlers.h"
#include "data/app_paths.h"
#include "data/client_state.h"
#include "data/map_file.h"
#include "record_wire.h"
#include "requests.h"

namespace halvora {

namespace {

// The mode flag of each list, in IndexList order.
bool ClientState::*const ModeFlags[IndexListCount] = {
    &ClientState::IndexModeItems, &ClientState::IndexModeNpcs, &ClientState::IndexModeShops,
    &ClientState::IndexModeSpells, &ClientState::IndexModeMapReport};

// The request Edit sends for each list, in the same order.
QByteArray (*const EditRequests[IndexListCount])(int) = {req::EditItem, req::EditNpc, req::EditShop,
                                                         req::EditSpell, req::ReportMap};

// An IndexList value is the index into ModeFlags, EditRequests and IndexListMessages.
constexpr std::size_t At(IndexList list) {
    return static_cast<std::size_t>(list);
}

// Row(12, "Sword") gives "12: Sword"; the number is the record number n.
QString Row(int n, const QString& name) {
    return QString::number(n) + QStringLiteral(": ") + name;
}

template <typename T, int Lo, int Hi> QStringList NameRows(const Table<T, Lo, Hi>& table) {
    QStringList rows;
    rows.reserve(Hi);
    // Every record from Lo to Hi inclusive is listed, empty names included, so each row stays at
    // the same position as its record number.
    for (int n = Lo; n <= Hi; ++n)
        rows.append(Row(n, table[n].Name.trimmed()));
    return rows;
}

// The whole record into its table entry (a bad message leaves the entry as it was), then the
// editor. The record now being edited is the one that arrived, whatever Edit asked for.
template <typename T, int Lo, int Hi, typename Decode>
void StoreAndOpen(const MessageReader& m, ClientState& state, Table<T, Lo, Hi>& table,
                  Decode decode, EditorUi& ui, EditorKind kind) {
    // Field 1 is the record number, bounded to Lo..Hi, and the record's own fields start at field
    // 2. If either read throws, the lines after it do not run, so EditNumber and the open editor
    // stay as they were, and Dispatcher::handleMessage drops the message on BadMessage.
    const int n = m.index(1, Lo, Hi);
    decode(m, 2, table[n]); // reads every field first; a bad message changes nothing
    state.EditNumber = n;
    ui.openEditor(kind, n);
}

} // namespace

void SetIndexMode(ClientState& state, IndexList list) {
    // Exactly one flag ends up true: for MapReport, IndexModeMapReport is set and the four others
    // are cleared.
    for (std::size_t i = 0; i < IndexListCount; ++i)
        state.*ModeFlags[i] = i == At(list);
}

void ClearIndexModes(ClientState& state) {
    for (auto flag : ModeFlags)
        state.*flag = false;
}

QString IndexOkCaption(const ClientState& state) {
    return QString::fromLatin1(state.IndexModeMapReport ? IndexWarpCaption : IndexEditCaption);
}

QStringList IndexRows(const ClientState& state, const AppPaths& paths, IndexList list) {
    switch (list) {
    case IndexList::Items:
        return NameRows(state.ItemTable);
    case IndexList::Npcs:
        return NameRows(state.NpcTable);
    case IndexList::Shops:
        return NameRows(state.ShopTable);
    case IndexList::Spells:
        return NameRows(state.SpellTable);
    case IndexList::MapReport:
        // The map report has no table: its rows come from the map cache through ReadMapName for
        // maps 1..MapReportSize.
        break;
    }
    QStringList rows;
    rows.reserve(MapReportSize);
    for (int n = 1; n <= MapReportSize; ++n)
        rows.append(Row(n, ReadMapName(paths, n)));
    return rows;
}

std::optional<QString> IndexRowAfterSave(const ClientState& state, EditorKind kind, int number) {
    const auto name = [&](const auto& table) -> std::optional<QString> {
        // When at() gives no record for this number, there is no row to refresh.
        if (const auto* r = table.at(number))
            return Row(number, r->Name.trimmed());
        return std::nullopt;
    };
    switch (kind) {
    case EditorKind::Item:
        return state.IndexModeItems ? name(state.ItemTable) : std::nullopt;
    case EditorKind::Npc:
        return state.IndexModeNpcs ? name(state.NpcTable) : std::nullopt;
    case EditorKind::Shop:
        return state.IndexModeShops ? name(state.ShopTable) : std::nullopt;
    case EditorKind::Spell:
        return state.IndexModeSpells ? name(state.SpellTable) : std::nullopt;
    }
    // No EditorKind names the map report; this return covers values outside the enumeration.
    return std::nullopt;
}

QList<QByteArray> IndexRequests(const ClientState& state, int number) {
    QList<QByteArray> out;
    // After ClearIndexModes no flag is set and the list is empty; after SetIndexMode it holds one
    // request.
    for (std::size_t i = 0; i < IndexListCount; ++i)
        if (state.*ModeFlags[i])
            out.append(EditRequests[i](number));
    return out;
}

void RegisterEditorHandlers(Dispatcher& d, ClientState& state, const AppPaths& paths,
                            EditorUi& ui) {
    for (std::size_t i = 0; i < IndexListCount; ++i) {
        const auto list = static_cast<IndexList>(i);
        // The fields of the list messages are not read. state, paths and ui are captured by
        // reference, so they must outlive the dispatcher's handlers.
        d.registerHandler(IndexListMessages[i], [&state, &paths, &ui, list](const MessageReader&) {
            SetIndexMode(state, list);
            ui.showIndex(IndexOkCaption(state), IndexRows(state, paths, list));
        });
    }

    d.registerHandler("edititem", [&state, &ui](const MessageReader& m) {
        StoreAndOpen(m, state, state.ItemTable, DecodeItemFields, ui, EditorKind::Item);
    });
    d.registerHandler("editnpc", [&state, &ui](const MessageReader& m) {
        StoreAndOpen(m, state, state.NpcTable, DecodeNpcFields, ui, EditorKind::Npc);
    });
    d.registerHandler("editshop", [&state, &ui](const MessageReader& m) {
        StoreAndOpen(m, state, state.ShopTable, DecodeShopFields, ui, EditorKind::Shop);
    });
    d.registerHandler("editspell", [&state, &ui](const MessageReader& m) {
        StoreAndOpen(m, state, state.SpellTable, DecodeSpellFields, ui, EditorKind::Spell);
    });
}

} // namespace halvora
