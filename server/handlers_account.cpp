// Accounts and characters: the menu phase of a connection.
#include "game_server.h"
#include "net/message_builder.h"
#include "password.h"
#include "protocol.h"
#include "session.h"

namespace halvora::server {

namespace {

// Longest text accepted in a name or password field; longer ones are refused as malformed.
constexpr int MaxCredentialField = 64;

// A character name must be 3 to NameLength characters long and start with a letter. The loop then
// allows only ASCII letters and digits, so a non-ASCII first letter that passes isLetter is still
// refused. For example "Ann3" passes, while "3Ann" and "An" fail.
bool ValidName(const QString& n) {
    if (n.size() < 3 || n.size() > NameLength || !n[0].isLetter())
        return false;
    for (QChar c : n)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

// Account names are letters only, as the New Account screen tells players.
bool ValidAccountName(const QString& n) {
    // Uses the same length bounds as character names but allows no digits, so "Mira" passes and
    // "Mira2" fails.
    if (n.size() < 3 || n.size() > NameLength)
        return false;
    for (QChar c : n)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

// A password must be 4 to 20 characters, each from '!' (33) to '~' (126). Spaces and non-ASCII
// characters are refused, so the toLatin1 conversion in onNewAccount loses nothing from an
// accepted password.
bool ValidPassword(const QString& p) {
    if (p.size() < 4 || p.size() > 20)
        return false;
    for (QChar c : p)
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    return true;
}

} // namespace

// Staff levels are looked up by the lowercased account name, first in options_.staff and then in
// settings_.staff. The level stored with the account is used only when neither list names it. For
// example, "Mira" listed as "mira" with 3 in options_ gets 3, whatever is stored.
int GameServer::accessFor(const QString& accountName, int stored) const {
    const QString key = accountName.toLower();
    if (const auto it = options_.staff.find(key); it != options_.staff.end())
        return it->second;
    if (const auto it = settings_.staff.find(key); it != settings_.staff.end())
        return it->second;
    return stored;
}

bool GameServer::accountOnline(qint64 accountId) const {
    // A closing session still holds its account: its player may not have left yet.
    for (const Session* s : sessions_)
        if (s->accountId == accountId)
            return true;
    return false;
}

void GameServer::onNewAccount(Session& s, const Request& r) {
    const QString name = r.text(1, MaxCredentialField).trimmed();
    const QString password = r.text(2, MaxCredentialField);
    // A connection that holds a player slot is in the game rather than the menu, so the request is
    // dropped without a reply.
    if (s.slot)
        return;
    if (!ValidAccountName(name))
        return alert(s, text::AccountNameRule);
    if (!ValidPassword(password))
        return alert(s, text::PasswordRule);
    // The password-check budget is spent only after the format checks pass, so malformed input
    // costs no tries. Once take refuses, the request ends before any database lookup.
    if (!s.passwordChecks.take(nowMs()))
        return alert(s, text::TooManyTries);
    if (db_.findAccount(name))
        return alert(s, text::AccountTaken);
    const QByteArray hash = HashPassword(password.toLatin1());
    // The first account of a sandbox world may be made staff by the data folder's settings.
    const int access = db_.accountCount() == 0 ? settings_.firstAccountLevel : 0;
    // Creation can fail when another connection created the same name after the lookup above.
    // Looking the name up again tells that case apart from a storage error.
    if (hash.isEmpty() || !db_.createAccount(name, hash, access))
        return alert(s, db_.findAccount(name) ? text::AccountTaken : text::StorageFailed);
    alert(s, text::AccountCreated);
}

void GameServer::onDelAccount(Session& s, const Request& r) {
    const QString name = r.text(1, MaxCredentialField).trimmed();
    const QString password = r.text(2, MaxCredentialField);
    if (s.slot)
        return;
    // The budget is taken before the lookup, so unknown names cost the same as wrong passwords.
    if (!s.passwordChecks.take(nowMs()))
        return alert(s, text::TooManyTries);
    const auto account = db_.findAccount(name);
    // An unknown account and a wrong password get the same reply.
    if (!account || !VerifyPassword(account->passwordHash, password.toLatin1()))
        return alert(s, text::WrongLogin);
    if (s.accountId == account->id)
        s.accountId = 0; // this connection's own menu login ends with the account
    // This runs after the session's own login was cleared above, so a player deleting the account
    // they are logged into from the menu is not counted as online. Any other session that holds
    // the account blocks the deletion.
    if (accountOnline(account->id))
        return alert(s, text::CannotDeleteOnline);
    if (!db_.deleteAccount(account->id))
        return alert(s, text::StorageFailed);
    alert(s, text::AccountDeleted);
}

void GameServer::onLogin(Session& s, const Request& r) {
    const QString name = r.text(1, MaxCredentialField).trimmed();
    const QString password = r.text(2, MaxCredentialField);
    // Each version part is read within ±1000000. Any mismatch is refused before the password
    // budget is touched.
    const int major = r.number(3, -1000000, 1000000);
    const int minor = r.number(4, -1000000, 1000000);
    const int revision = r.number(5, -1000000, 1000000);
    if (s.slot)
        return;
    if (major != VersionMajor || minor != VersionMinor || revision != VersionRevision)
        return alert(s, text::BadVersion);
    if (!s.passwordChecks.take(nowMs()))
        return alert(s, text::TooManyTries);
    s.accountId = 0; // a new login on this connection replaces the old one
    // The account is attached to the session only after every check below passes, so a failed
    // login leaves the connection with no account.
    const auto account = db_.findAccount(name);
    if (!account || !VerifyPassword(account->passwordHash, password.toLatin1()))
        return alert(s, text::WrongLogin);
    if (db_.isBanned(account->id))
        return alert(s, text::Banned);
    if (accountOnline(account->id))
        return alert(s, text::AlreadyOnline);
    s.accountId = account->id;
    s.accountName = account->name;
    // Access is worked out once at login, so later changes to either staff list take effect only
    // on the next login.
    s.accountAccess = accessFor(account->name, account->access);
    sendCharacterList(s);
}

// The reply always holds three entries, slots 1 to 3 in order, indexed by slot number in
// characterList. An empty slot is sent as two empty texts and level 0.
void GameServer::sendCharacterList(Session& s) {
    const auto list = db_.characterList(s.accountId);
    MessageBuilder b(out::AllChars);
    for (int slot = 1; slot <= 3; ++slot) {
        const auto& c = list[static_cast<std::size_t>(slot)];
        if (!c) {
            b.text(QByteArrayView()).text(QByteArrayView()).num(0);
            continue;
        }
        // A stored class index outside world_.classes is sent as an empty class name instead of
        // being read out of range.
        const bool known =
            c->classIndex >= 0 && c->classIndex < static_cast<int>(world_.classes.size());
        b.text(c->name)
            .trimmed(known ? world_.classes[static_cast<std::size_t>(c->classIndex)].Name.trimmed()
                           : QString())
            .num(c->level);
    }
    send(s, b.take());
}

void GameServer::onGetClasses(Session& s, const Request&) {
    MessageBuilder b(out::NewCharClasses);
    // The count sent is the class count minus one, that is the highest index. Every class then
    // follows in index order, so with 5 classes the count is 4 and five records follow.
    b.num(static_cast<long long>(world_.classes.size()) - 1);
    for (const ClassRecord& c : world_.classes)
        b.trimmed(c.Name.trimmed())
            .num(c.HP)
            .num(c.MP)
            .num(c.SP)
            .num(c.Str)
            .num(c.Def)
            .num(c.Speed)
            .num(c.Magi)
            .num(c.MaleSprite)
            .num(c.FemaleSprite);
    send(s, b.take());
}

void GameServer::onAddChar(Session& s, const Request& r) {
    const QString name = r.text(1, MaxCredentialField).trimmed();
    const int sex = r.number(2, 0, 1);
    const int classIndex = r.number(3, -1000, 1000);
    // The slot is read within 1 to 3, so it always names a row of the character list.
    const int slot = r.number(4, 1, 3);
    if (!ValidName(name))
        return alert(s, text::CharNameRule);
    if (classIndex < 0 || classIndex >= static_cast<int>(world_.classes.size()))
        return alert(s, text::BadClass);
    // The slot must be empty for this account. The name is then checked against every stored
    // character.
    if (db_.characterList(s.accountId)[static_cast<std::size_t>(slot)])
        return alert(s, text::SlotTaken);
    if (db_.characterNameTaken(name))
        return alert(s, text::CharNameTaken);
    const ClassRecord& cls = world_.classes[static_cast<std::size_t>(classIndex)];
    Character c;
    c.accountId = s.accountId;
    c.slot = slot;
    c.name = name;
    c.classIndex = classIndex;
    c.sex = sex;
    // Sex 0 takes the class's male sprite and 1 the female one. The class's stats become the
    // starting values, and the character starts at the world's start position.
    c.sprite = sex == 0 ? cls.MaleSprite : cls.FemaleSprite;
    c.str = cls.Str;
    c.def = cls.Def;
    c.speed = cls.Speed;
    c.magi = cls.Magi;
    c.hp = cls.HP;
    c.mp = cls.MP;
    c.sp = cls.SP;
    c.map = world_.startMap;
    c.x = world_.startX;
    c.y = world_.startY;
    // Starter items fill inventory slots from 1 upward in list order, each as item number, value
    // and 0. Items beyond InventorySize are dropped.
    int inv = 1;
    for (const StarterItem& it : world_.starterItems)
        if (inv <= InventorySize)
            c.inventory[static_cast<std::size_t>(inv++)] = {static_cast<std::int16_t>(it.item),
                                                            it.value, 0};
    // As with accounts, a failed insert is reported as a taken name when the name now exists, and
    // as a storage failure otherwise.
    if (!db_.createCharacter(c))
        return alert(s, db_.characterNameTaken(name) ? text::CharNameTaken : text::StorageFailed);
    sendCharacterList(s);
}

void GameServer::onDelChar(Session& s, const Request& r) {
    const int slot = r.number(1, 1, 3);
    // Any false result from deleteCharacter is reported as an empty slot.
    if (!db_.deleteCharacter(s.accountId, slot))
        return alert(s, text::EmptySlot);
    sendCharacterList(s);
}

void GameServer::onUseChar(Session& s, const Request& r) {
    const int slot = r.number(1, 1, 3);
    auto c = db_.loadCharacter(s.accountId, slot);
    if (!c)
        return alert(s, text::EmptySlot);
    // Two live copies of one stored row would undo each other's saves.
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (const OnlinePlayer* o = player(i); o && o->ch.id == c->id)
            return alert(s, text::AlreadyInWorld);
    // The loaded character is moved into enterGame only after every player slot has been checked
    // for the same stored id.
    enterGame(s, std::move(*c));
}

} // namespace halvora::server
