/*
 * Acts on the chat line when Enter is pressed. RunChatLine walks the Commands table in order and
 * runs the action of the first entry that the local player's access allows and that
 * ChatCommandMatches. When no entry matches, the line is sent as a say message unless it is blank.
 * Actions reach the context through ChatRun, which holds the line, reads parts of it by 1-based
 * position, sends requests and writes replies in palette colours. The ignore commands change only
 * the client's IgnoreList.
 */
#include "chat_commands.h"
#include "data/fixed_text.h"
#include "data/ignore_list.h"
#include "net/numeric.h"
#include "net/requests.h"

namespace halvora {

const std::array<std::string_view, 5> PlayerHelpLines = {
    "Social Commands:",
    "'msghere = Broadcast Message",
    "-msghere = Emote Message",
    "!namehere msghere = Player Message",
    "Available Commands: /help, /info, /who, /fps, /inv, /stats, /train, /trade, /party, /join, "
    "/leave",
};

const std::array<std::string_view, 4> AdminHelpLines = {
    "Social Commands:",
    "\"msghere = Global Admin Message",
    "=msghere = Private Admin Message",
    "Available Commands: /admin, /loc, /mapeditor, /warpmeto, /warptome, /warpto, /setsprite, "
    "/mapreport, /kick, /ban, /edititem, /respawn, /editnpc, /motd, /editshop, /ban, /editspell",
};

// The line being run, with the position rules of the commands: from(k) is the line from its
// k-th character (1-based) on.
class ChatRun {
public:
    // line_ is a reference, so a ChatRun must not outlive the string it was built from;
    // RunChatLine keeps both in the same scope.
    ChatRun(ChatContext& ctx, const QString& line) : ctx_(ctx), line_(line) {}
    int length() const { return static_cast<int>(line_.size()); }
    // mid(k - 1) turns the 1-based position into Qt's 0-based index: from(6) of "/info Bob" is "
    // Bob".
    QString from(int k) const { return line_.mid(k - 1); }
    const QString& line() const { return line_; }
    // The leading number of from(k), read as a typed number (not by the wire's rule).
    double numberFrom(int k) const { return ReadTypedNumber(from(k)); }
    void send(const QByteArray& m) const { ctx_.send(m); }
    void append(std::string_view text, int colour) const {
        ctx_.ui.appendChat(QString::fromLatin1(text.data(), qsizetype(text.size())), colour);
    }
    // A text with "%1" filled in.
    void append(std::string_view text, const QString& arg, int colour) const {
        ctx_.ui.appendChat(QString::fromLatin1(text.data(), qsizetype(text.size())).arg(arg),
                           colour);
    }
    ChatContext& ctx() const { return ctx_; }

private:
    ChatContext& ctx_;
    const QString& line_;
};

namespace {

constexpr int MaxMapNumber = 1000; // maps are numbered 1..1000

bool Blank(const QString& s) {
    return TrimBlanks(s).isEmpty();
}

// A request without fields.
template <QByteArray (*Make)()> bool Send(ChatRun& r) {
    r.send(Make());
    return true;
}

// A request with the text from position `From`, sent when the line is longer than `Above`.
template <QByteArray (*Make)(const QString&), int From, int Above> bool SendFrom(ChatRun& r) {
    // `Above` is the line length needed before anything is sent. For "/kick" (From 7, Above 6),
    // "/kick Bob" has length 9 and sends "Bob".
    if (r.length() > Above)
        r.send(Make(r.from(From)));
    return true;
}

// A chat prefix: the text after it, sent unless it is blank.
template <QByteArray (*Make)(const QString&)> bool SendUnlessBlank(ChatRun& r) {
    // Position 2 skips the one-character prefix, so "'hello" sends "hello", while "' " sends
    // nothing.
    const QString text = r.from(2);
    if (!Blank(text))
        r.send(Make(text));
    return true;
}

template <std::size_t N>
bool AppendLines(ChatRun& r, const std::array<std::string_view, N>& lines) {
    for (const auto line : lines)
        r.append(line, ChatHelpColour);
    return true;
}

// The name runs from after '!' to the first blank, and the message is everything after that blank;
// the message needs at least one character. "!Bob hi" sends Bob and "hi", while "!Bob" and "!Bob "
// both show the usage line.
bool PrivateMessage(ChatRun& r) {
    const QString rest = r.from(2);
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    const qsizetype nameLength = blank < 0 ? rest.size() : blank;
    if (rest.size() - (nameLength + 1) < 1) {
        r.append(PrivateMessageUsage, ChatUsageColour);
        return true;
    }
    r.send(req::PlayerMsg(rest.left(nameLength), rest.mid(nameLength + 1)));
    return true;
}

bool Help(ChatRun& r) {
    return AppendLines(r, PlayerHelpLines);
}
bool AdminHelp(ChatRun& r) {
    return AppendLines(r, AdminHelpLines);
}

bool Fps(ChatRun& r) {
    r.ctx().ui.appendChat(QString::fromLatin1(FpsCaption.data(), qsizetype(FpsCaption.size())) +
                              QString::number(r.ctx().ui.measuredFps()),
                          ChatFpsColour);
    return true;
}

bool Inventory(ChatRun& r) {
    r.ctx().ui.showInventory();
    return true;
}

bool Statistics(ChatRun& r) {
    r.send(req::GetStats());
    r.ctx().ui.showStatistics();
    return true;
}

bool Training(ChatRun& r) {
    r.ctx().ui.showTraining();
    return true;
}

bool Party(ChatRun& r) {
    // "/party " is 7 characters, so length 8 is the shortest line that has a name: "/party B"
    // sends "B".
    if (r.length() < 8)
        r.append(PartyUsage, ChatUsageColour);
    else
        r.send(req::Party(r.from(8)));
    return true;
}

bool WarpTo(ChatRun& r) {
    // "/warpto" and its blank fill 8 characters, so a line of 8 or fewer holds no number and does
    // nothing.
    if (r.length() <= 8)
        return true;
    const auto map = TypedMapNumber(r.from(8));
    if (!map)
        r.append(InvalidMapNumber, ChatUsageColour);
    else
        r.send(req::WarpTo(*map));
    return true;
}

bool SetSprite(ChatRun& r) {
    // "/setsprite " is 11 characters, so the number is read from position 12.
    if (r.length() <= 11)
        return true;
    // A number too large for the field sends nothing.
    if (const auto sprite = NarrowI32(r.numberFrom(12)))
        r.send(req::SetSprite(*sprite));
    return true;
}

bool Motd(ChatRun& r) {
    const QString text = r.from(7);
    // The line must be longer than "/motd" plus its blank, and the text after that blank must not
    // be blank.
    if (r.length() > 6 && !Blank(text))
        r.send(req::SetMotd(text));
    return true;
}

bool Ban(ChatRun& r) {
    if (r.length() <= 5)
        return false; // the only command that keeps the line
    r.send(req::BanPlayer(r.from(6)));
    return true;
}

bool SetAccess(ChatRun& r) {
    // "/setaccess 3 name": one digit at position 12, the name from 14. A line too short to
    // hold a name sends nothing.
    const QString name = r.from(14);
    if (name.isEmpty())
        return true;
    // In "/setaccess 3 Bob" the 12th character is '3' and from(14) is "Bob". When NarrowU8Field
    // gives no value, level 0 is sent.
    const auto level = NarrowU8Field(ReadTypedNumber(r.line().mid(11, 1)));
    r.send(req::SetAccess(name, level.value_or(0)));
    return true;
}

bool DayNight(ChatRun& r) {
    std::int32_t& time = r.ctx().state.TimeOfDay;
    // Toggles between 0 and 1; any value other than 0 becomes 0.
    time = time == 0 ? 1 : 0;
    r.send(req::GmTime(time));
    return true;
}

// "/ignore NAME", "/unignore NAME": what follows the command and a blank; empty for
// anything else ("/ignoreBob").
QString IgnoreArgument(ChatRun& r, int commandLength) {
    // For "/ignore Bob", from(8) is " Bob", which is trimmed to "Bob". "/ignoreBob" gives "Bob"
    // with no leading blank, so it yields an empty name.
    const QString rest = r.from(commandLength + 1);
    return rest.startsWith(QLatin1Char(' ')) ? TrimBlanks(rest) : QString();
}

bool Ignore(ChatRun& r) {
    const QString name = IgnoreArgument(r, 7);
    if (name.isEmpty() || !r.ctx().ignores) {
        r.append(IgnoreUsage, ChatUsageColour);
        return true;
    }
    const ClientState& s = r.ctx().state;
    // The local player's own name is trimmed and compared without regard to case, so "/ignore ME"
    // is refused for a player named "Me".
    if (name.compare(TrimBlanks(s.GetPlayerName(s.LocalPlayer)), Qt::CaseInsensitive) == 0) {
        r.append(IgnoreSelf, ChatUsageColour);
        return true;
    }
    switch (r.ctx().ignores->add(name)) {
    case IgnoreList::Change::Done:
        r.append(IgnoreAdded, name, IgnoreReplyColour);
        break;
    case IgnoreList::Change::Already:
        r.append(IgnoreAlready, name, IgnoreReplyColour);
        break;
    case IgnoreList::Change::Full:
        r.append(IgnoreFull, ChatUsageColour);
        break;
    case IgnoreList::Change::NotAName:
    case IgnoreList::Change::Absent:
        r.append(IgnoreNotAName, name, ChatUsageColour);
        break;
    }
    return true;
}

bool Unignore(ChatRun& r) {
    const QString name = IgnoreArgument(r, 9);
    if (name.isEmpty() || !r.ctx().ignores) {
        r.append(UnignoreUsage, ChatUsageColour);
        return true;
    }
    switch (r.ctx().ignores->remove(name)) {
    case IgnoreList::Change::Done:
        r.append(IgnoreRemoved, name, IgnoreReplyColour);
        break;
    case IgnoreList::Change::NotAName:
        r.append(IgnoreNotAName, name, ChatUsageColour);
        break;
    // Any other result of remove, Absent among them, is reported as not ignored.
    default:
        r.append(IgnoreAbsent, name, IgnoreReplyColour);
        break;
    }
    return true;
}

bool ListIgnored(ChatRun& r) {
    const IgnoreList* list = r.ctx().ignores;
    if (!list || list->names().isEmpty())
        r.append(IgnoreListEmpty, IgnoreReplyColour);
    else
        r.append(IgnoreListLine, list->names().join(QStringLiteral(", ")), IgnoreReplyColour);
    return true;
}

bool SayLine(ChatRun& r) {
    // A blank line sends nothing but still returns true, so it doesn't stay on the chat line.
    if (!Blank(r.line()))
        r.send(req::SayMsg(r.line()));
    return true;
}

} // namespace

std::optional<std::int32_t> TypedMapNumber(QStringView text) {
    const auto map = NarrowI32(ReadTypedNumber(text));
    // A value that NarrowI32 rejects, or one outside 1..MaxMapNumber, gives nullopt.
    if (!map || *map < 1 || *map > MaxMapNumber)
        return std::nullopt;
    return map;
}

namespace {

using enum ChatCompare;

// clang-format off
constexpr ChatCommand Commands[] = {
    // Chat prefixes and the commands of every player.
    {0, "'",               1, FirstChar, SendUnlessBlank<req::BroadcastMsg>},
    {0, "-",               1, FirstChar, SendUnlessBlank<req::EmoteMsg>},
    {0, "!",               1, FirstChar, PrivateMessage, 1},
    {0, "/help",           5, AnyCase,   Help},
    {0, "/info",           5, AnyCase,   SendFrom<req::PlayerInfoRequest, 6, 0>, 2}, // keeps the blank
    {0, "/who",            4, AnyCase,   Send<req::WhosOnline>},
    {0, "/fps",            4, AnyCase,   Fps},
    {0, "/inv",            4, AnyCase,   Inventory},
    {0, "/stats",          6, AnyCase,   Statistics},
    {0, "/train",          6, AnyCase,   Training},
    {0, "/trade",          6, AnyCase,   Send<req::Trade>},
    {0, "/party",          6, AnyCase,   Party, 2},
    {0, "/sleep",         10, AnyCase,   Send<req::InnSleep>}, // only the command alone
    {0, "/join",           5, AnyCase,   Send<req::JoinParty>},
    {0, "/leave",          6, AnyCase,   Send<req::LeaveParty>},
    // The ignore list is the client's own: these are never sent.
    {0, "/ignorelist",    11, AnyCase,   ListIgnored},
    {0, "/ignore",         7, AnyCase,   Ignore, 2},
    {0, "/unignore",       9, AnyCase,   Unignore, 2},
    // Tier 1.
    {1, "/admin",          6, AnyCase,   AdminHelp},
    {1, "/kick",           5, AnyCase,   SendFrom<req::KickPlayer, 7, 6>, 2},
    {1, "\"",              1, FirstChar, SendUnlessBlank<req::GlobalMsg>},
    {1, "=",               1, FirstChar, SendUnlessBlank<req::AdminMsg>},
    {1, "/kill",           5, AnyCase,   SendFrom<req::KillThePlayer, 6, 6>, 2}, // keeps the blank
    // Tier 2.
    {2, "/loc",            4, AnyCase,   Send<req::RequestLocation>},
    {2, "/mapeditor",     10, AnyCase,   Send<req::RequestEditMap>},
    {2, "/warpmeto",       9, AnyCase,   SendFrom<req::WarpMeTo, 10, 10>, 2}, // keeps the blank
    {2, "/warptome",       9, AnyCase,   SendFrom<req::WarpToMe, 10, 10>, 2}, // keeps the blank
    {2, "/warpto",         7, AnyCase,   WarpTo},
    {2, "/setsprite",     10, AnyCase,   SetSprite},
    {2, "/mapreport",     10, AnyCase,   Send<req::MapReport>},
    {2, "/respawn",        8, ExactCase, Send<req::MapRespawn>},
    {2, "/motd",           5, ExactCase, Motd},
    {2, "/banlist",        8, ExactCase, Send<req::BanList>},
    {2, "/ban",            4, AnyCase,   Ban, 2},
    // Tier 3.
    {3, "/edititem",       9, ExactCase, Send<req::RequestEditItem>},
    {3, "/editnpc",        8, ExactCase, Send<req::RequestEditNpc>},
    {3, "/editshop",       9, ExactCase, Send<req::RequestEditShop>},
    {3, "/editspell",     10, ExactCase, Send<req::RequestEditSpell>},
    // Tier 4.
    {4, "/setaccess",     10, AnyCase,   SetAccess, 3},
    {4, "/destroybanlist",15, AnyCase,   Send<req::BanDestroy>},
    {4, "/daynight",       9, AnyCase,   DayNight},
};
// clang-format on

} // namespace

// Order matters because the first match wins and a shorter command's compared prefix also matches
// longer lines. So "/ignorelist" comes before "/ignore", "/warptome" before "/warpto", and
// "/banlist" before "/ban".
std::span<const ChatCommand> ChatCommandTable() {
    return Commands;
}

// The table's commands are lower-case, so AnyCase lower-cases only the line's prefix. When
// `compared` is longer than the command, left() can hold more than the command: "/sleep" (compared
// 10) matches "/sleep" but not "/sleep now".
bool ChatCommandMatches(const ChatCommand& c, const QString& line) {
    const QString command = QString::fromLatin1(c.text.data(), qsizetype(c.text.size()));
    switch (c.compare) {
    case FirstChar:
        return line.startsWith(command);
    case AnyCase:
        return line.left(c.compared).toLower() == command;
    case ExactCase:
        return line.left(c.compared) == command;
    }
    return false;
}

bool RunChatLine(ChatContext& ctx) {
    // ChatRun keeps a reference to this local copy, not to ctx.state.ChatLine itself.
    const QString line = ctx.state.ChatLine;
    ChatRun run(ctx, line);
    const int access = ctx.state.GetPlayerAccess(ctx.state.LocalPlayer);
    for (const ChatCommand& c : Commands) {
        // Access is tested first, so an entry above the player's tier is skipped. A tier-0
        // player's "=hi" then falls through and is said aloud.
        if (access >= c.minAccess && ChatCommandMatches(c, line))
            return c.action(run);
    }
    return SayLine(run);
}

} // namespace halvora
