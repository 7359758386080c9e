// The chat log's lines and files, and its failures on a folder it cannot write and a full
// disk; the options' on/off values.
#include "data/chat_log.h"
#include "data/game_options.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;

namespace {

QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
}

QDateTime At(int day, const char* time) {
    return QDateTime(QDate(2026, 12, day), QTime::fromString(QString::fromLatin1(time)));
}

} // namespace

TEST(ChatLog, AppendsTimedLinesToTheFileOfTheirDay) {
    QTemporaryDir dir;
    const QString logs = dir.filePath(QStringLiteral("logs"));
    QDateTime now = At(12, "23:59:58");
    ChatLog log(logs, [&] { return now; });

    ASSERT_TRUE(log.append(QStringLiteral("Bob: hello")));
    now = At(12, "23:59:59");
    // A line break from the server stays inside one line of the file; text beyond Latin-1 too.
    ASSERT_TRUE(log.append(QStringLiteral("Ann tells you: one\ntwo \u00e9\u20ac")));
    now = At(13, "00:00:01");
    ASSERT_TRUE(log.append(QStringLiteral("The day has dawned.")));

    EXPECT_EQ(Read(logs + QStringLiteral("/chat-2026-12-12.txt")),
              QStringLiteral("[23:59:58] Bob: hello\n"
                             "[23:59:59] Ann tells you: one two \u00e9\u20ac\n"));
    EXPECT_EQ(Read(logs + QStringLiteral("/chat-2026-12-13.txt")),
              QStringLiteral("[00:00:01] The day has dawned.\n"));

    // A later log of the same day adds to the file rather than replacing it.
    ChatLog again(logs, [&] { return now; });
    ASSERT_TRUE(again.append(QStringLiteral("more")));
    EXPECT_TRUE(Read(again.fileFor(now.date())).endsWith(QStringLiteral("\n[00:00:01] more\n")));
}

TEST(ChatLog, AFolderThatCannotBeMadeFailsWithAReason) {
    QTemporaryDir dir;
    // A file where the folder should be: no one, not even root, can create the folder.
    const QString logs = dir.filePath(QStringLiteral("logs"));
    QFile blocker(logs);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ChatLog log(logs);
    EXPECT_FALSE(log.append(QStringLiteral("Bob: hello")));
    EXPECT_TRUE(log.error().contains(QDir::toNativeSeparators(logs))) << log.error().toStdString();
}

TEST(ChatLog, AFullDiskFailsWithAReason) {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    const QString logs = dir.filePath(QStringLiteral("logs"));
    ASSERT_TRUE(QDir().mkpath(logs));
    const QDateTime now = At(12, "10:00:00");
    ChatLog log(logs, [&] { return now; });
    // Every write to /dev/full fails as on a full disk.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), log.fileFor(now.date())));
    EXPECT_FALSE(log.append(QStringLiteral("Bob: hello")));
    EXPECT_FALSE(log.error().isEmpty());
}

TEST(GameOptions, SwitchesReadAsWrittenByHandOrByUs) {
    struct Case {
        const char* text;
        bool fallback;
        bool on;
    } cases[] = {
        {"1", false, true},    {"0", true, false},   {" 2 ", false, true}, {"00", true, false},
        {"On", false, true},   {"off", true, false}, {"YES", false, true}, {"no", true, false},
        {"true", false, true}, {"", true, true},     {"", false, false},   {"maybe", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSwitch(QString::fromLatin1(c.text), c.fallback), c.on) << c.text;
}

TEST(GameOptions, WrittenSwitchesAreReadBackAndMissingOnesKeepTheirDefaults) {
    QMap<QString, QString> ini;
    const OptionWriter write = [&](const QString& s, const QString& k, const QString& v) {
        ini[s + '/' + k] = v;
    };
    const OptionReader read = [&](const QString& s, const QString& k) {
        return ini.value(s + '/' + k);
    };
    GameOptions o = ReadGameOptions(read);
    EXPECT_FALSE(o.chatLog);
    EXPECT_TRUE(o.rememberAccount);
    EXPECT_FALSE(o.showFps);

    WriteGameOption(write, ChatLogKey, true);
    WriteGameOption(write, RememberAccountKey, false);
    WriteGameOption(write, ShowFpsKey, true);
    EXPECT_EQ(ini.value(QStringLiteral("OPTIONS/CHAT_LOG")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("OPTIONS/REMEMBER_ACCOUNT")), QStringLiteral("0"));
    o = ReadGameOptions(read);
    EXPECT_TRUE(o.chatLog);
    EXPECT_FALSE(o.rememberAccount);
    EXPECT_TRUE(o.showFps);
}
