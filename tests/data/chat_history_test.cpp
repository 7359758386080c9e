// The chat line's history: recall order and its ends, kept across runs, and files it cannot
// read or write.
#include "data/chat_history.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;

namespace {

QString Path(const QTemporaryDir& dir) {
    return QDir(dir.filePath(QStringLiteral("logs")))
        .filePath(QString::fromLatin1(ChatHistoryFile));
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ChatHistory, RecallsNewestFirstAndStopsAtBothEnds) {
    ChatHistory h;
    EXPECT_EQ(h.back(QStringLiteral("typed")), std::nullopt); // nothing sent yet
    for (const char* line : {"one", "two", "three"})
        h.add(QString::fromLatin1(line));
    EXPECT_EQ(h.forward(), std::nullopt); // already at the line being typed
    EXPECT_EQ(h.back(QStringLiteral("half a li")), QStringLiteral("three"));
    EXPECT_EQ(h.back(QStringLiteral("three")), QStringLiteral("two"));
    EXPECT_EQ(h.back(QStringLiteral("two")), QStringLiteral("one"));
    EXPECT_EQ(h.back(QStringLiteral("one")), std::nullopt); // the oldest stays
    EXPECT_EQ(h.forward(), QStringLiteral("two"));
    EXPECT_EQ(h.forward(), QStringLiteral("three"));
    EXPECT_EQ(h.forward(), QStringLiteral("half a li")); // back to what was being typed
    EXPECT_EQ(h.forward(), std::nullopt);
    // Sending starts again from the newest.
    h.back(QString());
    h.back(QString());
    h.add(QStringLiteral("four"));
    EXPECT_EQ(h.back(QString()), QStringLiteral("four"));
}

TEST(ChatHistory, KeepsTheLastLinesSentAndNothingElse) {
    ChatHistory h;
    for (int i = 1; i <= ChatHistory::Limit + 5; ++i)
        h.add(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(h.lines().size(), ChatHistory::Limit);
    EXPECT_EQ(h.lines().front(), QStringLiteral("line 6"));
    EXPECT_EQ(h.lines().back(), QStringLiteral("line 205"));
    h.add(QStringLiteral("line 205")); // a repeat of the newest
    h.add(QStringLiteral("   "));      // blank
    h.add(QString(ChatHistory::LineLimit + 1, QLatin1Char('x')));
    EXPECT_EQ(h.lines().size(), ChatHistory::Limit);
    EXPECT_EQ(h.lines().back(), QStringLiteral("line 205"));
}

TEST(ChatHistory, KeptAcrossARestart) {
    QTemporaryDir dir;
    {
        ChatHistory h(Path(dir));
        h.load(); // no file yet
        h.add(QStringLiteral("'hello all"));
        h.add(QStringLiteral("/who"));
    }
    ChatHistory again(Path(dir));
    again.load();
    EXPECT_EQ(again.lines(), (QStringList{QStringLiteral("'hello all"), QStringLiteral("/who")}));
    EXPECT_EQ(again.back(QString()), QStringLiteral("/who"));
}

TEST(ChatHistory, AFileOfOtherThingsGivesOnlyLinesTheChatLineCouldSend) {
    QTemporaryDir dir;
    QByteArray bytes = "good one\r\n\n   \ncaf\xc3\xa9\ntab\there\n";
    bytes += QByteArray(ChatHistory::LineLimit + 1, 'y') + "\nlast good\n";
    Write(Path(dir), bytes);
    ChatHistory h(Path(dir));
    h.load();
    EXPECT_EQ(h.lines(), (QStringList{QStringLiteral("good one"), QStringLiteral("last good")}));
}

TEST(ChatHistory, AHugeFileIsReadOnlyAtItsEnd) {
    QTemporaryDir dir;
    QByteArray bytes;
    while (bytes.size() < 2 * ChatHistory::ReadLimit)
        bytes += "an old line of chat\n";
    bytes += "the newest\n";
    Write(Path(dir), bytes);
    ChatHistory h(Path(dir));
    h.load();
    EXPECT_EQ(h.lines().size(), ChatHistory::Limit);
    EXPECT_EQ(h.lines().back(), QStringLiteral("the newest"));
}

TEST(ChatHistory, AFolderItCannotWriteCostsOnlyTheFile) {
    QTemporaryDir dir;
    // A file where the folder should be: nobody, not even root, can make the folder.
    Write(dir.filePath(QStringLiteral("logs")), "in the way");
    ChatHistory h(Path(dir));
    h.load();
    h.add(QStringLiteral("still here"));
    EXPECT_FALSE(h.save());
    EXPECT_EQ(h.back(QString()), QStringLiteral("still here"));
    // A folder where the file should be: nothing is written over it.
    QTemporaryDir other;
    QDir().mkpath(Path(other));
    ChatHistory blocked(Path(other));
    blocked.add(QStringLiteral("a line"));
    EXPECT_FALSE(blocked.save());
    EXPECT_TRUE(QFileInfo(Path(other)).isDir());
}

TEST(ChatHistory, AFailedSaveLeavesTheOldFile) {
    QTemporaryDir dir;
    ChatHistory h(Path(dir));
    h.add(QStringLiteral("kept"));
    ASSERT_TRUE(QFile::exists(Path(dir)));
    // The folder can no longer take the new file beside the old one.
    const QString logs = QFileInfo(Path(dir)).absolutePath();
    ASSERT_TRUE(QFile::setPermissions(logs, QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(QDir(logs).filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly)) { // root writes anywhere
        probe.remove();
        QFile::setPermissions(logs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "the folder stays writable for this user";
    }
    h.add(QStringLiteral("lost"));
    QFile::setPermissions(logs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ChatHistory again(Path(dir));
    again.load();
    EXPECT_EQ(again.lines(), QStringList{QStringLiteral("kept")});
}
