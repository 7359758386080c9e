// Chat, who is online, player information, parties and the time of day.
#include "game_server.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "session.h"

namespace halvora::server {

namespace {

constexpr int MaxChat = 200; // longer lines are refused

// Builds a chat message from the message name, the text and then the colour number.
QByteArray Chat(std::string_view name, const QString& text, int colour) {
    return MessageBuilder(name).text(text).num(colour).take();
}

} // namespace

// Spends one token from the session's chat limiter. When the limiter refuses, the player gets a
// ChatTooFast notice and the caller must drop the message. The slot must hold an online player.
bool GameServer::chatAllowed(int slot) {
    OnlinePlayer* p = player(slot);
    if (p->session->chat.take(nowMs()))
        return true;
    notice(slot, Text(text::ChatTooFast), colour::Refusal);
    return false;
}

// Trims the query and returns the first player slot whose character name matches it
// case-insensitively. It returns 0 when none matches, and since slots start at 1, 0 never names a
// player.
int GameServer::findOnline(const QString& name) const {
    const QString n = name.trimmed();
    for (int s = 1; s <= PlayerCapacity; ++s)
        if (const OnlinePlayer* p = player(s); p && p->ch.name.compare(n, Qt::CaseInsensitive) == 0)
            return s;
    return 0;
}

void GameServer::onSay(Session& s, const Request& r) {
    const QString line = r.text(1, MaxChat);
    // The blank check runs first, so empty lines spend no chat token. Unlike the other chat kinds,
    // the line is sent untrimmed, and only to the speaker's map.
    if (line.trimmed().isEmpty() || !chatAllowed(s.slot))
        return;
    const OnlinePlayer& p = *player(s.slot);
    sendToMap(p.ch.map, Chat(out::SayMsg, Text(text::SayLine).arg(p.ch.name, line), colour::Say));
}

void GameServer::onEmote(Session& s, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    if (line.isEmpty() || !chatAllowed(s.slot))
        return;
    const OnlinePlayer& p = *player(s.slot);
    sendToMap(p.ch.map,
              Chat(out::MapMsg, Text(text::EmoteLine).arg(p.ch.name, line), colour::Emote));
}

void GameServer::onBroadcast(Session& s, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    // Any player may broadcast, limited only by the chat rate.
    if (line.isEmpty() || !chatAllowed(s.slot))
        return;
    sendToAll(Chat(out::BroadcastMsg, Text(text::GlobalLine).arg(player(s.slot)->ch.name, line),
                   colour::Broadcast));
}

void GameServer::onGlobal(Session& s, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    // Staff lines need access 1 or more and skip the chat limiter. Lower access gets no reply.
    if (line.isEmpty() || player(s.slot)->access < 1)
        return;
    sendToAll(Chat(out::GlobalMsg, Text(text::StaffLine).arg(player(s.slot)->ch.name, line),
                   colour::Global));
}

void GameServer::onAdminMsg(Session& s, const Request& r) {
    const QString line = r.text(1, MaxChat).trimmed();
    if (line.isEmpty() || player(s.slot)->access < 1)
        return;
    const QByteArray m = Chat(
        out::AdminMsg, Text(text::AdminLine).arg(player(s.slot)->ch.name, line), colour::Admin);
    // Goes to every online player with access 1 or more, including the sender.
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (OnlinePlayer* o = player(i); o && o->access >= 1)
            send(*o->session, m);
}

void GameServer::onPlayerMsg(Session& s, const Request& r) {
    const QString to = r.text(1, 64).trimmed();
    const QString line = r.text(2, MaxChat).trimmed();
    // The rate limit is applied before the lookup, so a message to an absent player still costs a
    // token.
    if (line.isEmpty() || !chatAllowed(s.slot))
        return;
    const int target = findOnline(to);
    if (!target) {
        notice(s.slot, Text(text::NotOnline).arg(Who(to)), colour::Refusal);
        return;
    }
    const QString me = player(s.slot)->ch.name;
    send(*player(target)->session,
         Chat(out::PlayerMsg, Text(text::TellsYou).arg(me, line), colour::Private));
    // When players message themselves, the single TellsYou line is enough, so the echo is skipped.
    if (target != s.slot)
        notice(s.slot, Text(text::YouTell).arg(player(target)->ch.name, line), colour::Private);
}

void GameServer::onWhosOnline(Session& s, const Request&) {
    QStringList names;
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (const OnlinePlayer* p = player(i); p && i != s.slot)
            names << p->ch.name;
    // Lists every online player except the asker. The grammar words fill in order: with three
    // others the line gets "are", 3, "s" and the joined names.
    const QString line = names.isEmpty() ? Text(text::NobodyElseOnline)
                                         : Text(text::WhoIsOnline)
                                               .arg(names.size() == 1 ? "is" : "are")
                                               .arg(names.size())
                                               .arg(names.size() == 1 ? "" : "s")
                                               .arg(names.join(QStringLiteral(", ")));
    notice(s.slot, line, colour::Info);
}

void GameServer::onPlayerInfo(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    const int target = findOnline(name);
    if (!target) {
        notice(s.slot, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
        return;
    }
    const OnlinePlayer& t = *player(target);
    // The stored class index is clamped into the class list, so an out-of-range value shows the
    // nearest class.
    const ClassRecord& cls = world_.classes[static_cast<std::size_t>(
        std::clamp(t.ch.classIndex, 0, int(world_.classes.size()) - 1))];
    // A map the world cannot find is shown as UnknownPlace.
    const MapRecord* m = world_.map(t.ch.map);
    QString line = Text(text::PlayerInfo)
                       .arg(t.ch.name)
                       .arg(t.ch.level)
                       .arg(cls.Name.trimmed(), m ? m->Name.trimmed() : Text(text::UnknownPlace));
    if (t.access > 0)
        line += Text(text::PlayerInfoStaff).arg(t.access);
    if (t.partner)
        line += Text(text::PlayerInfoParty).arg(player(t.partner)->ch.name);
    notice(s.slot, line, colour::Info);
}

void GameServer::onParty(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    OnlinePlayer& me = *player(s.slot);
    const int target = findOnline(name);
    if (!target) {
        notice(s.slot, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
        return;
    }
    if (target == s.slot)
        return notice(s.slot, Text(text::PartyWithYourself), colour::Refusal);
    if (me.partner)
        return notice(s.slot, Text(text::AlreadyInParty), colour::Refusal);
    OnlinePlayer& other = *player(target);
    if (other.partner)
        return notice(s.slot, Text(text::OtherInParty).arg(other.ch.name), colour::Refusal);
    // The chat limit is checked only after every party check passes.
    if (!chatAllowed(s.slot)) // an invite is a message to another player
        return;
    // The invite is recorded on the target alone, so a newer invite replaces an older one and the
    // inviter's state stays unchanged.
    other.invitedBy = s.slot;
    notice(target, Text(text::PartyInvite).arg(me.ch.name), colour::Info);
    notice(s.slot, Text(text::YouInvited).arg(other.ch.name), colour::Info);
}

void GameServer::onJoinParty(Session& s, const Request&) {
    OnlinePlayer& me = *player(s.slot);
    OnlinePlayer* inviter = player(me.invitedBy);
    // Joining needs the inviter's slot to still hold a player and neither side to be partnered.
    // invitedBy is cleared whether the join succeeds or is refused, so each invite can be used
    // once.
    if (!inviter || me.partner || inviter->partner) {
        me.invitedBy = 0;
        return notice(s.slot, Text(text::NoInvite), colour::Refusal);
    }
    const int other = me.invitedBy;
    me.invitedBy = 0;
    me.partner = other;
    inviter->partner = s.slot;
    // Each side is sent the other's slot number as its party member.
    send(s, MessageBuilder(out::PartyMember).num(other).take());
    send(*inviter->session, MessageBuilder(out::PartyMember).num(s.slot).take());
    notice(s.slot, Text(text::YouJoined).arg(inviter->ch.name), colour::Info);
    notice(other, Text(text::OtherJoined).arg(me.ch.name), colour::Info);
}

void GameServer::onLeaveParty(Session& s, const Request&) {
    OnlinePlayer& me = *player(s.slot);
    // A pending invite with no party is declined first, and the inviter is told. Only a partnered
    // player actually leaves a party.
    if (me.invitedBy && !me.partner) {
        notice(me.invitedBy, Text(text::OtherDeclined).arg(me.ch.name), colour::Info);
        me.invitedBy = 0;
        return notice(s.slot, Text(text::YouDeclined), colour::Info);
    }
    if (!me.partner)
        return notice(s.slot, Text(text::NotInParty), colour::Refusal);
    endParty(s.slot);
}

// Clears both sides and sends each a party member of 0. The partner's side is skipped when its
// slot no longer holds a player.
void GameServer::endParty(int slot) {
    OnlinePlayer* me = player(slot);
    if (!me || !me->partner)
        return;
    const int other = me->partner;
    me->partner = 0;
    send(*me->session, MessageBuilder(out::PartyMember).num(0).take());
    notice(slot, Text(text::YouLeft), colour::Info);
    if (OnlinePlayer* o = player(other)) {
        o->partner = 0;
        send(*o->session, MessageBuilder(out::PartyMember).num(0).take());
        notice(other, Text(text::OtherLeft).arg(me->ch.name), colour::Info);
    }
}

void GameServer::onGmTime(Session& s, const Request& r) {
    // Any nonzero number counts as 1, so the request can only name one of the two times.
    const int value = r.number(1, -1000000, 1000000) == 0 ? 0 : 1;
    OnlinePlayer& p = *player(s.slot);
    // The echo flag is read and cleared before anything else, so it excuses exactly one request.
    const bool echo = p.echoTime;
    p.echoTime = false;
    // After every map the client reports the time it believes in: that is no command.
    if (echo || p.access < 4) {
        // Echoes and refused requests both correct the client only when its time differs. Only a
        // non-echo request that asks for a change gets the refusal notice.
        if (value != timeOfDay_)
            send(s, MessageBuilder(out::Time).num(timeOfDay_).take());
        if (!echo && value != timeOfDay_)
            notice(s.slot, Text(text::NotAuthorized).arg(4), colour::Refusal);
        return;
    }
    timeOfDay_ = value;
    // The day timer restarts with the length of the new phase: nightMinutes for 1 and dayMinutes
    // for 0. For example, 20 minutes becomes 20 * 60 * 1000 = 1200000 ms.
    dayTimer_.start((timeOfDay_ ? settings_.nightMinutes : settings_.dayMinutes) * 60 * 1000);
    sendToAll(MessageBuilder(out::Time).num(timeOfDay_).take(), s.slot);
    staffReply(s.slot, timeOfDay_ ? Text(text::DayToNight) : Text(text::NightToDay));
}

void GameServer::dayNightTick() {
    // Flips the time between 0 and 1 and restarts the timer for the new phase, as onGmTime does.
    // Every session is then told the new time.
    timeOfDay_ = timeOfDay_ ? 0 : 1;
    dayTimer_.start((timeOfDay_ ? settings_.nightMinutes : settings_.dayMinutes) * 60 * 1000);
    sendToAll(MessageBuilder(out::Time).num(timeOfDay_).take());
    flushTouched();
}

} // namespace halvora::server
