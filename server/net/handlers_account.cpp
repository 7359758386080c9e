// Accounts and characters: the menu phase of a connection.
#include "game_server.h"
#include "net/message_builder.h"
#include "password.h"
#include "protocol.h"
#include "session.h"
#include <QPointer>

namespace halvora::server {

namespace {

// Longest text accepted in a name or password field; longer ones are refused as malformed.
constexpr int MaxCredentialField = 64;

// Needs 3 to NameLength characters, starting with a letter, all ASCII letters or digits. "Ab3"
// passes, while "3ab" and "Ab_" fail. A non-ASCII first letter passes isLetter but is then refused
// by the loop.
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
    // Same length rule as character names, but digits are refused too: "Abc" passes, "Ab3" fails.
    if (n.size() < 3 || n.size() > NameLength)
        return false;
    for (QChar c : n)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

// Allows 4 to 20 characters, each printable ASCII from '!' to '~', so spaces and controls are
// refused. Because of this, the later toLatin1 loses nothing.
bool ValidPassword(const QString& p) {
    if (p.size() < 4 || p.size() > 20)
        return false;
    for (QChar c : p)
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    return true;
}

} // namespace

// Merges staff names from the settings and the command line. Names that already have an account
// are bound to its id, and the rest are held back until registered. The first-account grant is
// armed only for a database created in this run.
void GameServer::bindStaffGrants(bool freshDatabase) {
    firstAccountGrant_ = freshDatabase ? settings_.firstAccountLevel : 0;
    std::map<QString, int> grants = settings_.staff;
    for (const auto& [name, level] : options_.staff) // the command line wins
        grants[name] = level;
    for (const auto& [name, level] : grants) {
        if (const auto account = db_.findAccount(name))
            staffByAccount_[account->id] = level;
        else
            reservedStaff_[name] = level;
    }
}

// A staff grant replaces the stored level whether it is higher or lower: stored 3 with a grant of
// 1 gives 1.
int GameServer::accessFor(qint64 accountId, int stored) const {
    const auto it = staffByAccount_.find(accountId);
    return it != staffByAccount_.end() ? it->second : stored;
}

bool GameServer::accountOnline(qint64 accountId) const {
    // A closing session still holds its account: its player may not have left yet.
    for (const Session* s : sessions_)
        if (s->accountId == accountId)
            return true;
    return false;
}

// Checks three budgets in order: this connection (which may also have only one check pending),
// this address, then the whole server. Each budget spends its token before the next is tried, so a
// server-wide refusal still costs the address a token. Every refusal alerts the client.
bool GameServer::passwordAllowed(Session& s, bool creating) {
    const qint64 now = nowMs();
    if (s.passwordPending || !s.passwordChecks.take(now)) {
        alert(s, text::TooManyTries);
        return false;
    }
    // Kept by address, so reconnecting does not refill it.
    auto& table = creating ? creationsByAddress_ : passwordsByAddress_;
    // Pruning runs only past 4096 addresses and drops those idle for more than ten minutes.
    if (table.size() > 4096)
        std::erase_if(table, [&](const auto& e) { return now - e.second.lastMs > 600'000; });
    auto it = table.find(s.addressKey());
    if (it == table.end())
        it = table
                 .emplace(s.addressKey(),
                          AddressBudget{creating ? TokenBucket(10, 0.2) : TokenBucket(20, 1), now})
                 .first;
    // The timestamp is refreshed even when the request is refused, so an address that keeps trying
    // is never pruned.
    it->second.lastMs = now;
    if (!it->second.bucket.take(now)) {
        alert(s, text::TooManyTries);
        return false;
    }
    // This limit is shared by all clients, so the client is told Busy rather than TooManyTries.
    if (!(creating ? creationsServerWide_ : passwordsServerWide_).take(now)) {
        alert(s, text::Busy);
        return false;
    }
    return true;
}

// Returns whether the worker accepted the job. While pending is set, passwordAllowed refuses this
// connection until the callback clears the flag.
bool GameServer::passwordQueued(Session& s, bool queued) {
    if (!queued)
        alert(s, text::Busy);
    s.passwordPending = queued;
    return queued;
}

void GameServer::onNewAccount(Session& s, const Request& r) {
    const QString name = r.text(1, MaxCredentialField).trimmed();
    const QString password = r.text(2, MaxCredentialField);
    // A connection already in the game is ignored without a reply.
    if (s.slot)
        return;
    if (!ValidAccountName(name))
        return alert(s, text::AccountNameRule);
    if (!ValidPassword(password))
        return alert(s, text::PasswordRule);
    if (!passwordAllowed(s, true))
        return;
    // A staff name waits for its owner unless the settings let the network claim it. It is
    // refused as a taken name is, and only after the budget: no free look at the staff list.
    const bool reserved =
        reservedStaff_.count(name.toLower()) && !settings_.staffRegister.count(name.toLower());
    if (db_.findAccount(name) || reserved)
        return alert(s, text::AccountTaken);
    // The session may be destroyed before hashing ends. The guarded pointer then reads null and
    // the callback does nothing.
    QPointer<Session> who(&s);
    passwordQueued(
        s, passwords_->hash(password.toLatin1(), [this, who, name](bool, const QByteArray& hash) {
            if (!who || who->closing())
                return; // nobody is waiting for it
            Session& me = *who;
            me.passwordPending = false;
            finishNewAccount(me, name, hash);
            // The alert is queued from the worker's callback, so it is flushed here.
            flushTouched();
        }));
}

void GameServer::finishNewAccount(Session& s, const QString& name, const QByteArray& hash) {
    // Checked again because another connection may have registered the name while the hash was
    // being computed.
    if (db_.findAccount(name))
        return alert(s, text::AccountTaken);
    // The first account of a sandbox world made in this run may be made staff by the settings.
    const int access = db_.accountCount() == 0 ? firstAccountGrant_ : 0;
    if (hash.isEmpty() || !db_.createAccount(name, hash, access))
        return alert(s, db_.findAccount(name) ? text::AccountTaken : text::StorageFailed);
    firstAccountGrant_ = 0;
    const auto made = db_.findAccount(name);
    // A reserved staff name that staffRegister allowed through has its level bound to the new
    // account id.
    if (const auto it = reservedStaff_.find(name.toLower()); it != reservedStaff_.end() && made) {
        staffByAccount_[made->id] = it->second;
        reservedStaff_.erase(it);
    }
    alert(s, text::AccountCreated);
}

// Checks a password on the worker; an unknown name is checked against a fixed hash, so how
// long the answer takes does not tell whether the account exists.
bool GameServer::checkPassword(Session& s, const QString& name, const QString& password,
                               std::function<void(Session&, std::optional<Account>)> then) {
    const auto account = db_.findAccount(name);
    // An unknown name gets id 0 and is checked against dummyHash_. Even if that check succeeds, id
    // 0 leads to no account at the callback.
    const qint64 id = account ? account->id : 0;
    QPointer<Session> who(&s);
    return passwordQueued(
        s, passwords_->verify(account ? account->passwordHash : dummyHash_, password.toLatin1(),
                              [this, who, id, name, then](bool ok, const QByteArray&) {
                                  if (!who || who->closing())
                                      return;
                                  Session& me = *who;
                                  me.passwordPending = false;
                                  // The account may have gone while the check ran.
                                  auto now = ok && id ? db_.findAccount(name) : std::nullopt;
                                  // Suppose the account was deleted and the name registered again
                                  // during the check. The ids then differ and the result is
                                  // treated as a wrong login.
                                  if (now && now->id != id)
                                      now.reset();
                                  then(me, now);
                                  flushTouched();
                              }));
}

void GameServer::onDelAccount(Session& s, const Request& r) {
    const QString name = r.text(1, MaxCredentialField).trimmed();
    const QString password = r.text(2, MaxCredentialField);
    if (s.slot)
        return;
    if (!passwordAllowed(s, false))
        return;
    checkPassword(s, name, password, [this](Session& me, std::optional<Account> account) {
        if (!account)
            return alert(me, text::WrongLogin);
        // The connection may have entered the game while the check was running.
        if (me.slot)
            return;
        // This must happen before the online check; otherwise this connection's own menu login
        // would count as online and block the delete.
        if (me.accountId == account->id)
            me.accountId = 0; // this connection's own menu login ends with the account
        if (accountOnline(account->id))
            return alert(me, text::CannotDeleteOnline);
        if (!db_.deleteAccount(account->id))
            return alert(me, text::StorageFailed);
        // A staff name held by the deleted account is kept back again for its owner.
        if (const auto it = staffByAccount_.find(account->id); it != staffByAccount_.end()) {
            const QString key = account->name.toLower();
            // The name is reserved again only if the settings or the command line still list it. A
            // name whose grant came from elsewhere simply loses it.
            if (settings_.staff.count(key) || options_.staff.count(key))
                reservedStaff_[key] = it->second;
            staffByAccount_.erase(it);
        }
        alert(me, text::AccountDeleted);
    });
}

void GameServer::onLogin(Session& s, const Request& r) {
    const QString name = r.text(1, MaxCredentialField).trimmed();
    const QString password = r.text(2, MaxCredentialField);
    const int major = r.number(3, -1000000, 1000000);
    const int minor = r.number(4, -1000000, 1000000);
    const int revision = r.number(5, -1000000, 1000000);
    if (s.slot)
        return;
    // The version is checked before any password budget is spent, so outdated clients cost
    // nothing.
    if (major != VersionMajor || minor != VersionMinor || revision != VersionRevision)
        return alert(s, text::BadVersion);
    if (!passwordAllowed(s, false))
        return;
    s.accountId = 0; // a new login on this connection replaces the old one
    checkPassword(s, name, password, [this](Session& me, std::optional<Account> account) {
        if (!account)
            return alert(me, text::WrongLogin);
        if (db_.isBanned(account->id))
            return alert(me, text::Banned);
        // The wait on the worker lets another login of the same account finish first. Because this
        // connection's id was cleared above, only other connections count here.
        if (me.slot || accountOnline(account->id))
            return alert(me, text::AlreadyOnline);
        me.accountId = account->id;
        me.accountName = account->name;
        me.accountAccess = accessFor(account->id, account->access);
        sendCharacterList(me);
    });
}

// The list is indexed by slot 1 to 3, and index 0 is unused. The reply always holds three entries:
// an empty slot sends two empty texts and a level of 0. A class index outside the world's table
// sends an empty class name.
void GameServer::sendCharacterList(Session& s) {
    const auto list = db_.characterList(s.accountId);
    MessageBuilder b(out::AllChars);
    for (int slot = 1; slot <= 3; ++slot) {
        const auto& c = list[static_cast<std::size_t>(slot)];
        if (!c) {
            b.text(QByteArrayView()).text(QByteArrayView()).num(0);
            continue;
        }
        const bool known =
            c->classIndex >= 0 && c->classIndex < static_cast<int>(game_.world().classes.size());
        b.text(c->name)
            .trimmed(
                known
                    ? game_.world().classes[static_cast<std::size_t>(c->classIndex)].Name.trimmed()
                    : QString())
            .num(c->level);
    }
    send(s, b.take());
}

void GameServer::onGetClasses(Session& s, const Request&) {
    MessageBuilder b(out::NewCharClasses);
    // Starts with the class count minus one, then sends each class's name and nine numbers in a
    // fixed order.
    b.num(static_cast<long long>(game_.world().classes.size()) - 1);
    for (const ClassRecord& c : game_.world().classes)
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
    // Out-of-range numbers are clamped to the given bounds, so the slot is always 1 to 3. The
    // class index still needs the explicit check below.
    const int slot = r.number(4, 1, 3);
    if (!ValidName(name))
        return alert(s, text::CharNameRule);
    if (classIndex < 0 || classIndex >= static_cast<int>(game_.world().classes.size()))
        return alert(s, text::BadClass);
    if (db_.characterList(s.accountId)[static_cast<std::size_t>(slot)])
        return alert(s, text::SlotTaken);
    if (db_.characterNameTaken(name))
        return alert(s, text::CharNameTaken);
    // The write budget is spent only after every cheap check passes, so rejected input costs
    // nothing.
    if (!characterWriteAllowed(s))
        return alert(s, text::TooManyTries);
    Character c = NewCharacter(game_.world(), name, sex, classIndex);
    c.accountId = s.accountId;
    c.slot = slot;
    if (!db_.createCharacter(c))
        return alert(s, db_.characterNameTaken(name) ? text::CharNameTaken : text::StorageFailed);
    sendCharacterList(s);
}

bool GameServer::characterWriteAllowed(Session& s) {
    // Each is a durable write; kept by account, so logging in again does not refill it.
    if (characterWrites_.size() > 4096)
        characterWrites_.clear();
    auto it = characterWrites_.find(s.accountId);
    if (it == characterWrites_.end())
        it = characterWrites_.emplace(s.accountId, TokenBucket(10, 0.2)).first;
    return it->second.take(nowMs());
}

void GameServer::onDelChar(Session& s, const Request& r) {
    const int slot = r.number(1, 1, 3);
    // The budget is spent before the delete, so asking to clear an empty slot still costs a token.
    if (!characterWriteAllowed(s))
        return alert(s, text::TooManyTries);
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
    if (game_.characterInGame(c->id))
        return alert(s, text::AlreadyInWorld);
    enterGame(s, std::move(*c));
}

} // namespace halvora::server
