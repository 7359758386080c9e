// Chat, who is online, player information, parties and the time of day.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"

namespace halvora::server {

namespace {

constexpr int MaxChat = 200; // longer lines are refused

// The message kind comes first, then the text, then the colour number the client shows it in.
QByteArray Chat(std::string_view name, const QString& text, int colour) {
    return MessageBuilder(name).text(text).num(colour).take();
}

} // namespace

// The slot must hold a player, since p is dereferenced at once; each allowed line spends from the
// player's chat bucket, and every refused line gets its own notice.
bool Game::chatAllowed(int slot) {
    OnlinePlayer* p = player(slot);
    if (p->chat.take(nowMs()))
        return true;
    notice(slot, Text(text::ChatTooFast), colour::Refusal);
    return false;
}

// The name is trimmed and compared without case, so " alice" finds Alice; with several matches the
// lowest slot wins, and 0 means nobody.
int Game::findOnline(const QString& name) const {
    const QString n = name.trimmed();
    for (int s = 1; s <= PlayerCapacity; ++s)
        if (const OnlinePlayer* p = player(s); p && p->ch.name.compare(n, Qt::CaseInsensitive) == 0)
            return s;
    return 0;
}

// Blank lines are refused before the budget is checked, so they spend nothing; the untrimmed line
// is what gets sent, to the whole map including the speaker.
void Game::onSay(int self, const Request& r) {
    const QString line = r.text(1, MaxChat);
    if (line.trimmed().isEmpty() || !chatAllowed(self))
        return;
    const OnlinePlayer& p = *player(self);
    sendToMap(p.ch.map, Chat(out::SayMsg, Text(text::SayLine).arg(p.ch.name, line), colour::Say));
}

void Game::onEmote(int self, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    if (line.isEmpty() || !chatAllowed(self))
        return;
    const OnlinePlayer& p = *player(self);
    sendToMap(p.ch.map,
              Chat(out::MapMsg, Text(text::EmoteLine).arg(p.ch.name, line), colour::Emote));
}

void Game::onBroadcast(int self, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    if (line.isEmpty() || !chatAllowed(self))
        return;
    sendToAll(Chat(out::BroadcastMsg, Text(text::GlobalLine).arg(player(self)->ch.name, line),
                   colour::Broadcast));
}

// Staff lines need access 1 or more and do not spend the chat budget.
void Game::onGlobal(int self, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    if (line.isEmpty() || player(self)->access < 1)
        return;
    sendToAll(Chat(out::GlobalMsg, Text(text::StaffLine).arg(player(self)->ch.name, line),
                   colour::Global));
}

// Only online staff get the line, the sender included.
void Game::onAdminMsg(int self, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    if (line.isEmpty() || player(self)->access < 1)
        return;
    const QByteArray m =
        Chat(out::AdminMsg, Text(text::AdminLine).arg(player(self)->ch.name, line), colour::Admin);
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (OnlinePlayer* o = player(i); o && o->access >= 1)
            send(i, m);
}

// The budget is spent before the name is looked up, so a tell to someone offline still costs a
// line; a tell to oneself arrives once, without the "you tell" echo.
void Game::onPlayerMsg(int self, const Request& r) {
    const QString to = r.text(1, 64).trimmed();
    const QString line = r.text(2, MaxChat).trimmed();
    if (line.isEmpty() || !chatAllowed(self))
        return;
    const int target = findOnline(to);
    if (!target) {
        notice(self, Text(text::NotOnline).arg(Who(to)), colour::Refusal);
        return;
    }
    const QString me = player(self)->ch.name;
    send(target, Chat(out::PlayerMsg, Text(text::TellsYou).arg(me, line), colour::Private));
    if (target != self)
        notice(self, Text(text::YouTell).arg(player(target)->ch.name, line), colour::Private);
}

void Game::onWhosOnline(int self, const Request&) {
    QStringList names;
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (const OnlinePlayer* p = player(i); p && i != self)
            names << p->ch.name;
    // The arguments fill the sentence's grammar: one other player gives "is", 1 and no "s"; three
    // give "are", 3 and "s".
    const QString line = names.isEmpty() ? Text(text::NobodyElseOnline)
                                         : Text(text::WhoIsOnline)
                                               .arg(names.size() == 1 ? "is" : "are")
                                               .arg(names.size())
                                               .arg(names.size() == 1 ? "" : "s")
                                               .arg(names.join(QStringLiteral(", ")));
    notice(self, line, colour::Info);
}

void Game::onPlayerInfo(int self, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    const int target = findOnline(name);
    if (!target) {
        notice(self, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
        return;
    }
    const OnlinePlayer& t = *player(target);
    // The class index is clamped into the table, so an out-of-range stored index shows the first
    // or last class rather than reading past the array.
    const ClassRecord& cls = world_.classes[static_cast<std::size_t>(
        std::clamp(t.ch.classIndex, 0, int(world_.classes.size()) - 1))];
    const MapRecord* m = world_.map(t.ch.map);
    QString line = Text(text::PlayerInfo)
                       .arg(t.ch.name)
                       .arg(t.ch.level)
                       .arg(cls.Name.trimmed(), m ? m->Name.trimmed() : Text(text::UnknownPlace));
    if (t.access > 0)
        line += Text(text::PlayerInfoStaff).arg(t.access);
    // This relies on a nonzero partner slot still holding a player, since it is dereferenced.
    if (t.partner)
        line += Text(text::PlayerInfoParty).arg(player(t.partner)->ch.name);
    notice(self, line, colour::Info);
}

// The chat budget is spent only after every refusal has passed, and the invite replaces any
// earlier invitedBy the target had.
void Game::onParty(int self, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    OnlinePlayer& me = *player(self);
    const int target = findOnline(name);
    if (!target) {
        notice(self, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
        return;
    }
    if (target == self)
        return notice(self, Text(text::PartyWithYourself), colour::Refusal);
    if (me.partner)
        return notice(self, Text(text::AlreadyInParty), colour::Refusal);
    OnlinePlayer& other = *player(target);
    if (other.partner)
        return notice(self, Text(text::OtherInParty).arg(other.ch.name), colour::Refusal);
    if (!chatAllowed(self)) // an invite is a message to another player
        return;
    other.invitedBy = self;
    notice(target, Text(text::PartyInvite).arg(me.ch.name), colour::Info);
    notice(self, Text(text::YouInvited).arg(other.ch.name), colour::Info);
}

void Game::onJoinParty(int self, const Request&) {
    OnlinePlayer& me = *player(self);
    OnlinePlayer* inviter = player(me.invitedBy);
    // An invitedBy of 0 finds no inviter, and so does an inviter who has since joined someone
    // else; either way the stale invite is dropped.
    if (!inviter || me.partner || inviter->partner) {
        me.invitedBy = 0;
        return notice(self, Text(text::NoInvite), colour::Refusal);
    }
    const int other = me.invitedBy;
    me.invitedBy = 0;
    me.partner = other;
    inviter->partner = self;
    // A PartyMember message carries the partner's slot, and the value 0 used in endParty tells the
    // client there is no partner.
    send(self, MessageBuilder(out::PartyMember).num(other).take());
    send(other, MessageBuilder(out::PartyMember).num(self).take());
    notice(self, Text(text::YouJoined).arg(inviter->ch.name), colour::Info);
    notice(other, Text(text::OtherJoined).arg(me.ch.name), colour::Info);
}

void Game::onLeaveParty(int self, const Request&) {
    OnlinePlayer& me = *player(self);
    // An open invite without a party counts as declining it; notice skips the inviter if their
    // slot has since emptied.
    if (me.invitedBy && !me.partner) {
        notice(me.invitedBy, Text(text::OtherDeclined).arg(me.ch.name), colour::Info);
        me.invitedBy = 0;
        return notice(self, Text(text::YouDeclined), colour::Info);
    }
    if (!me.partner)
        return notice(self, Text(text::NotInParty), colour::Refusal);
    endParty(self);
}

// Both sides are cleared, but the other side is told only if that slot still holds a player.
void Game::endParty(int slot) {
    OnlinePlayer* me = player(slot);
    if (!me || !me->partner)
        return;
    const int other = me->partner;
    me->partner = 0;
    send(slot, MessageBuilder(out::PartyMember).num(0).take());
    notice(slot, Text(text::YouLeft), colour::Info);
    if (OnlinePlayer* o = player(other)) {
        o->partner = 0;
        send(other, MessageBuilder(out::PartyMember).num(0).take());
        notice(other, Text(text::OtherLeft).arg(me->ch.name), colour::Info);
    }
}

void Game::onGmTime(int self, const Request& r) {
    // Any nonzero value counts as night, so 7 becomes 1 and 0 stays 0.
    const int value = r.number(1, -1000000, 1000000) == 0 ? 0 : 1;
    OnlinePlayer& p = *player(self);
    const bool echo = p.echoTime;
    p.echoTime = false;
    // After every map the client reports the time it believes in: that is no command.
    if (echo || p.access < 4) {
        if (value != timeOfDay_)
            send(self, MessageBuilder(out::Time).num(timeOfDay_).take());
        if (!echo && value != timeOfDay_)
            notice(self, Text(text::NotAuthorized).arg(4), colour::Refusal);
        return;
    }
    // Setting the time restarts the period, so night lasts a full nightMinutes from now; the
    // sender gets a staff reply instead of the Time message.
    timeOfDay_ = value;
    dayEndsMs_ = nowMs() + (timeOfDay_ ? settings_.nightMinutes : settings_.dayMinutes) * 60'000LL;
    sendToAll(MessageBuilder(out::Time).num(timeOfDay_).take(), self);
    staffReply(self, timeOfDay_ ? Text(text::DayToNight) : Text(text::NightToDay));
}

// Flips day and night and sets the next change by the new period's length: night with nightMinutes
// 10 ends 600,000 ms from now.
void Game::dayNightTick() {
    timeOfDay_ = timeOfDay_ ? 0 : 1;
    dayEndsMs_ = nowMs() + (timeOfDay_ ? settings_.nightMinutes : settings_.dayMinutes) * 60'000LL;
    sendToAll(MessageBuilder(out::Time).num(timeOfDay_).take());
}

} // namespace halvora::server
