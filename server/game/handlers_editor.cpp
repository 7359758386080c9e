// The content editors and the map editor: lists, records for editing, and uploads that are
// checked, stored in the database, and announced to everyone they concern.
#include "game.h"
#include "net/record_wire.h"
#include "protocol.h"
#include "world_edits.h"

namespace halvora::server {

namespace {

// Builds a message that carries only its name and no fields.
QByteArray List(std::string_view name) {
    return MessageBuilder(name).take();
}

} // namespace

// The database write comes first. On failure it is logged, the player is told, and false is
// returned. Callers then leave the in-memory world unchanged, so memory never runs ahead of
// storage.
bool Game::storeEdit(int slot, const QString& kind, int number, const QByteArray& fields) {
    if (db_.saveWorldEdit({kind, number, fields}))
        return true;
    qWarning("saving the edit of %s %d failed: %s", qPrintable(kind), number,
             qPrintable(db_.lastError()));
    notice(slot, Text(text::StorageFailed), colour::Refusal);
    return false;
}

// These four open the matching editor on the client. No record data is sent.
void Game::onRequestEditItem(int self, const Request&) {
    send(self, List(out::ItemEditor));
}
void Game::onRequestEditNpc(int self, const Request&) {
    send(self, List(out::NpcEditor));
}
void Game::onRequestEditShop(int self, const Request&) {
    send(self, List(out::ShopEditor));
}
void Game::onRequestEditSpell(int self, const Request&) {
    send(self, List(out::SpellEditor));
}

void Game::onRequestEditMap(int self, const Request&) {
    if (!mapReady(self))
        return;
    // Opening is flagged on the player only after mapReady passes.
    player(self)->mapEditorOpen = true;
    send(self, List(out::EditMap));
}

void Game::onEditItem(int self, const Request& r) {
    // Field 1 is the record number, bounded to 1..ItemCapacity, and it indexes the table directly.
    // The full record follows the number.
    const int n = r.number(1, 1, ItemCapacity);
    MessageBuilder b(out::EditItem);
    EncodeItemFields(b.num(n), world_.items[static_cast<std::size_t>(n)]);
    send(self, b.take());
}

void Game::onEditNpc(int self, const Request& r) {
    const int n = r.number(1, 1, NpcCapacity);
    MessageBuilder b(out::EditNpc);
    EncodeNpcFields(b.num(n), world_.npcs[static_cast<std::size_t>(n)]);
    send(self, b.take());
}

void Game::onEditShop(int self, const Request& r) {
    const int n = r.number(1, 1, ShopCapacity);
    MessageBuilder b(out::EditShop);
    EncodeShopFields(b.num(n), world_.shops[static_cast<std::size_t>(n)]);
    send(self, b.take());
}

void Game::onEditSpell(int self, const Request& r) {
    const int n = r.number(1, 1, SpellCapacity);
    MessageBuilder b(out::EditSpell);
    EncodeSpellFields(b.num(n), world_.spells[static_cast<std::size_t>(n)]);
    send(self, b.take());
}

// Reads an upload with `read`; a malformed one or one the world cannot hold is answered with
// the reason instead of silence.
template <typename R, typename Read>
static bool ReadUpload(const Request& r, const char* what, Read read, int& n, R& out,
                       QString& refusal) {
    // `read` reports a rule violation by returning false with `problem` set. A message that cannot
    // be parsed throws BadMessage. Either way the refusal names the kind, the number if one was
    // read, and the reason. `simplified` collapses the gap left when the number or reason is
    // empty.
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

// Each save follows the same order: parse and check, then store, then replace the world record,
// then tell every client, then confirm to the sender. A failed parse or store changes nothing.
void Game::onSaveItem(int self, const Request& r) {
    int n = 0;
    ItemRecord it;
    QString refusal;
    auto read = [&](const Request& q, int& num, ItemRecord& o, QString& p) {
        return ReadItemEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Item", read, n, it, refusal))
        return notice(self, refusal, colour::Refusal);
    if (!storeEdit(self, QStringLiteral("item"), n, StoredItem(n, it)))
        return;
    world_.items[static_cast<std::size_t>(n)] = it;
    // Clients get only the display fields. The full record stays on the server.
    sendToAll(MessageBuilder(out::UpdateItem)
                  .num(n)
                  .trimmed(it.Name.trimmed())
                  .num(it.Pic)
                  .num(it.Kind)
                  .num(it.BonusStat)
                  .num(it.BonusAmount)
                  .take());
    staffReply(self, Text(text::ItemSaved).arg(n).arg(it.Name.trimmed()));
}

void Game::onSaveNpc(int self, const Request& r) {
    int n = 0;
    NpcRecord npc;
    QString refusal;
    auto read = [&](const Request& q, int& num, NpcRecord& o, QString& p) {
        return ReadNpcEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "NPC", read, n, npc, refusal))
        return notice(self, refusal, colour::Refusal);
    if (!storeEdit(self, QStringLiteral("npc"), n, StoredNpc(n, npc)))
        return;
    world_.npcs[static_cast<std::size_t>(n)] = npc;
    // Clients are sent only the NPC's name and sprite.
    sendToAll(
        MessageBuilder(out::UpdateNpc).num(n).trimmed(npc.Name.trimmed()).num(npc.Sprite).take());
    staffReply(self, Text(text::NpcSaved).arg(n).arg(npc.Name.trimmed()));
}

void Game::onSaveShop(int self, const Request& r) {
    int n = 0;
    ShopRecord shop;
    QString refusal;
    auto read = [&](const Request& q, int& num, ShopRecord& o, QString& p) {
        return ReadShopEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Shop", read, n, shop, refusal))
        return notice(self, refusal, colour::Refusal);
    if (!storeEdit(self, QStringLiteral("shop"), n, StoredShop(n, shop)))
        return;
    world_.shops[static_cast<std::size_t>(n)] = shop;
    sendToAll(MessageBuilder(out::UpdateShop).num(n).trimmed(shop.Name.trimmed()).take());
    staffReply(self, Text(text::ShopSaved).arg(n).arg(shop.Name.trimmed()));
}

void Game::onSaveSpell(int self, const Request& r) {
    int n = 0;
    SpellRecord spell;
    QString refusal;
    auto read = [&](const Request& q, int& num, SpellRecord& o, QString& p) {
        return ReadSpellEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Spell", read, n, spell, refusal))
        return notice(self, refusal, colour::Refusal);
    if (!storeEdit(self, QStringLiteral("spell"), n, StoredSpell(n, spell)))
        return;
    world_.spells[static_cast<std::size_t>(n)] = spell;
    sendToAll(MessageBuilder(out::UpdateSpell).num(n).trimmed(spell.Name.trimmed()).take());
    staffReply(self, Text(text::SpellSaved).arg(n).arg(spell.Name.trimmed()));
}

void Game::onMapData(int self, const Request& r) {
    if (!mapReady(self))
        return;
    const int here = player(self)->ch.map;
    int n = 0;
    // Starting from the current record carries over its revision, which is then bumped below.
    MapRecord m = *world_.map(here); // keeps the revision the clients hold
    QString refusal;
    auto read = [&](const Request& q, int& num, MapRecord& o, QString& p) {
        // Only the map the editor stands on may be saved. `num` is set anyway so the refusal shows
        // which number was sent.
        if (q.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) != here) {
            num = q.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            p = Text(text::OnlyMapYouStandOn).arg(here);
            return false;
        }
        return ReadMapEdit(q, world_, num, o, p);
    };
    if (!ReadUpload(r, "Map", read, n, m, refusal))
        return notice(self, refusal, colour::Refusal);
    // Bumped before storing so the saved copy and the one resent to clients carry the same
    // revision.
    m.Revision = NextRevision(m.Revision);
    if (!storeEdit(self, QStringLiteral("map"), n, StoredMap(n, m)))
        return;
    world_.maps[n] = m;
    // The map's contents are respawned from the new record before the map goes out to clients.
    spawnMapContents(n);
    resendMap(n);
    staffReply(self, Text(text::MapSaved).arg(n).arg(m.Name.trimmed()).arg(m.Revision));
}

} // namespace halvora::server
