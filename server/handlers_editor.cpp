// The content editors and the map editor: lists, records for editing, and uploads that are
// checked, stored in the database, and announced to everyone they concern.
#include "game_server.h"
#include "net/record_wire.h"
#include "protocol.h"
#include "session.h"
#include "world_edits.h"

namespace halvora::server {

namespace {

// An editor-opening message carries only its name.
QByteArray List(std::string_view name) {
    return MessageBuilder(name).take();
}

} // namespace

// Saves the edit before the world is changed. On failure it logs the database error, sends the
// editor a StorageFailed notice and returns false, so callers leave the world and clients
// unchanged.
bool GameServer::storeEdit(int slot, const QString& kind, int number, const QByteArray& fields) {
    if (db_.saveWorldEdit({kind, number, fields}))
        return true;
    qWarning("saving the edit of %s %d failed: %s", qPrintable(kind), number,
             qPrintable(db_.lastError()));
    notice(slot, Text(text::StorageFailed), colour::Refusal);
    return false;
}

// These replies only open a client editor. Records are then fetched one at a time by number.
void GameServer::onRequestEditItem(Session& s, const Request&) {
    send(s, List(out::ItemEditor));
}
void GameServer::onRequestEditNpc(Session& s, const Request&) {
    send(s, List(out::NpcEditor));
}
void GameServer::onRequestEditShop(Session& s, const Request&) {
    send(s, List(out::ShopEditor));
}
void GameServer::onRequestEditSpell(Session& s, const Request&) {
    send(s, List(out::SpellEditor));
}

void GameServer::onRequestEditMap(Session& s, const Request&) {
    // The map editor opens only when the player's map is ready, and the player is then marked as
    // having it open.
    if (!mapReady(s.slot))
        return;
    player(s.slot)->mapEditorOpen = true;
    send(s, List(out::EditMap));
}

void GameServer::onEditItem(Session& s, const Request& r) {
    // The number is read within 1 to ItemCapacity before it indexes the items. The reply is the
    // number followed by the encoded record.
    const int n = r.number(1, 1, ItemCapacity);
    MessageBuilder b(out::EditItem);
    EncodeItemFields(b.num(n), world_.items[static_cast<std::size_t>(n)]);
    send(s, b.take());
}

void GameServer::onEditNpc(Session& s, const Request& r) {
    const int n = r.number(1, 1, NpcCapacity);
    MessageBuilder b(out::EditNpc);
    EncodeNpcFields(b.num(n), world_.npcs[static_cast<std::size_t>(n)]);
    send(s, b.take());
}

void GameServer::onEditShop(Session& s, const Request& r) {
    const int n = r.number(1, 1, ShopCapacity);
    MessageBuilder b(out::EditShop);
    EncodeShopFields(b.num(n), world_.shops[static_cast<std::size_t>(n)]);
    send(s, b.take());
}

void GameServer::onEditSpell(Session& s, const Request& r) {
    const int n = r.number(1, 1, SpellCapacity);
    MessageBuilder b(out::EditSpell);
    EncodeSpellFields(b.num(n), world_.spells[static_cast<std::size_t>(n)]);
    send(s, b.take());
}

// Reads an upload with `read`; a malformed one or one the world cannot hold is answered with
// the reason instead of silence.
template <typename R, typename Read>
static bool ReadUpload(const Request& r, const char* what, Read read, int& n, R& out,
                       QString& refusal) {
    // The reader reports problems through its text argument, and a thrown BadMessage becomes the
    // Malformed text. Either way the refusal names the kind, the number when known and the
    // problem. simplified collapses the gap an unknown number leaves, so the text reads "Item 7
    // ..." or "Item ...".
    QString problem;
    try {
        if (read(r, n, out, problem))
            return true;
    } catch (const BadMessage&) {
        problem = Text(text::Malformed);
    }
    refusal = Text(text::NotSaved)
                  .arg(QLatin1String(what), n ? QString::number(n) : QString(), problem)
                  .simplified();
    return false;
}

void GameServer::onSaveItem(Session& s, const Request& r) {
    int n = 0;
    ItemRecord it;
    QString refusal;
    auto read = [&](const Request& q, int& num, ItemRecord& o, QString& p) {
        return ReadItemEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Item", read, n, it, refusal))
        return notice(s.slot, refusal, colour::Refusal);
    // The upload is checked, stored, and only then placed in the world and announced. A storage
    // failure therefore leaves the world and every client on the old record.
    if (!storeEdit(s.slot, QStringLiteral("item"), n, StoredItem(n, it)))
        return;
    world_.items[static_cast<std::size_t>(n)] = it;
    // Every client gets the item's name, picture, kind and bonus fields, not the whole record.
    sendToAll(MessageBuilder(out::UpdateItem)
                  .num(n)
                  .trimmed(it.Name.trimmed())
                  .num(it.Pic)
                  .num(it.Kind)
                  .num(it.BonusStat)
                  .num(it.BonusAmount)
                  .take());
    staffReply(s.slot, Text(text::ItemSaved).arg(n).arg(it.Name.trimmed()));
}

void GameServer::onSaveNpc(Session& s, const Request& r) {
    int n = 0;
    NpcRecord npc;
    QString refusal;
    auto read = [&](const Request& q, int& num, NpcRecord& o, QString& p) {
        return ReadNpcEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "NPC", read, n, npc, refusal))
        return notice(s.slot, refusal, colour::Refusal);
    if (!storeEdit(s.slot, QStringLiteral("npc"), n, StoredNpc(n, npc)))
        return;
    world_.npcs[static_cast<std::size_t>(n)] = npc;
    // Clients get only the NPC's name and sprite.
    sendToAll(
        MessageBuilder(out::UpdateNpc).num(n).trimmed(npc.Name.trimmed()).num(npc.Sprite).take());
    staffReply(s.slot, Text(text::NpcSaved).arg(n).arg(npc.Name.trimmed()));
}

void GameServer::onSaveShop(Session& s, const Request& r) {
    int n = 0;
    ShopRecord shop;
    QString refusal;
    auto read = [&](const Request& q, int& num, ShopRecord& o, QString& p) {
        return ReadShopEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Shop", read, n, shop, refusal))
        return notice(s.slot, refusal, colour::Refusal);
    if (!storeEdit(s.slot, QStringLiteral("shop"), n, StoredShop(n, shop)))
        return;
    world_.shops[static_cast<std::size_t>(n)] = shop;
    // Clients get only the shop's number and name.
    sendToAll(MessageBuilder(out::UpdateShop).num(n).trimmed(shop.Name.trimmed()).take());
    staffReply(s.slot, Text(text::ShopSaved).arg(n).arg(shop.Name.trimmed()));
}

void GameServer::onSaveSpell(Session& s, const Request& r) {
    int n = 0;
    SpellRecord spell;
    QString refusal;
    auto read = [&](const Request& q, int& num, SpellRecord& o, QString& p) {
        return ReadSpellEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Spell", read, n, spell, refusal))
        return notice(s.slot, refusal, colour::Refusal);
    if (!storeEdit(s.slot, QStringLiteral("spell"), n, StoredSpell(n, spell)))
        return;
    world_.spells[static_cast<std::size_t>(n)] = spell;
    sendToAll(MessageBuilder(out::UpdateSpell).num(n).trimmed(spell.Name.trimmed()).take());
    staffReply(s.slot, Text(text::SpellSaved).arg(n).arg(spell.Name.trimmed()));
}

void GameServer::onMapData(Session& s, const Request& r) {
    if (!mapReady(s.slot))
        return;
    const int here = player(s.slot)->ch.map;
    int n = 0;
    MapRecord m = *world_.map(here); // keeps the revision the clients hold
    QString refusal;
    auto read = [&](const Request& q, int& num, MapRecord& o, QString& p) {
        // Only the map the editor stands on is accepted. For any other number the number is still
        // passed out, so the refusal can name it.
        if (q.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) != here) {
            num = q.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            p = Text(text::OnlyMapYouStandOn).arg(here);
            return false;
        }
        return ReadMapEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Map", read, n, m, refusal))
        return notice(s.slot, refusal, colour::Refusal);
    // The revision advances before storing, so the stored record and the resent map carry the same
    // revision.
    m.Revision = NextRevision(m.Revision);
    if (!storeEdit(s.slot, QStringLiteral("map"), n, StoredMap(n, m)))
        return;
    world_.maps[n] = m;
    // Once the world holds the new map, its contents are respawned and then the map is resent.
    spawnMapContents(n);
    resendMap(n);
    staffReply(s.slot, Text(text::MapSaved).arg(n).arg(m.Name.trimmed()).arg(m.Revision));
}

} // namespace halvora::server
