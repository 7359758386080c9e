/*
 * Tests ReadIniValue and WriteIniValue on a file in a temporary directory. Reading matches section
 * and key names in any case and trims blanks. It strips a matching pair of quotes and takes the
 * first matching key. Writing rewrites only the one key line, keeps the file's line endings, and
 * adds a missing key inside its section or a missing section at the end.
 */
#include "frontend/ini_file.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;

namespace {

class IniFile : public ::testing::Test {
protected:
    // Removed when the fixture is destroyed, so each test starts with no config.ini.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("config.ini"));

    // Replaces the whole file with the given bytes, so each read case sees only its own text.
    void put(const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // An absent file reads as empty bytes.
    QByteArray contents() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct ReadCase {
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

} // namespace

// A missing key reads as empty, as do a key under another section and one before the first header.
// That is the same result as a key with no value.
TEST_F(IniFile, ReadsLikeTheClassicProfileFunctions) {
    const ReadCase cases[] = {
        {"[IPCONFIG]\nIP=1.2.3.4\n", "IPCONFIG", "IP", "1.2.3.4"},
        {"[ipconfig]\nip=1.2.3.4\n", "IPCONFIG", "IP", "1.2.3.4"}, // any case
        {"  [ IPCONFIG ]  \n  IP  =  1.2.3.4  \n", "IPCONFIG", "IP", "1.2.3.4"},
        {"[A]\r\nK=v\r\n", "A", "K", "v"}, // CRLF lines
        {"[A]\nK=\"quoted value\"\n", "A", "K", "quoted value"},
        {"[A]\nK='x'\n", "A", "K", "x"},
        {"[A]\nK=\"half\n", "A", "K", "\"half"}, // unmatched quote kept
        {"[A]\nK=a;b\n", "A", "K", "a;b"},       // ';' in a value kept
        {"[A]\n;K=comment\nK=real\n", "A", "K", "real"},
        {"[A]\nK=\n", "A", "K", ""},
        {"[A]\nK\n", "A", "K", ""},
        {"[A]\nK=1\nK=2\n", "A", "K", "1"},     // first one wins
        {"[A]\nX=1\n[B]\nK=2\n", "A", "K", ""}, // other section
        {"K=1\n[A]\n", "A", "K", ""},           // before any section
        {"[A]\nK=x", "A", "K", "x"},            // no final line break
        {"[A]\nK=a=b\n", "A", "K", "a=b"},
    };
    for (const auto& c : cases) {
        put(c.file);
        EXPECT_EQ(ReadIniValue(c.section, c.key, path), QString::fromLatin1(c.expected)) << c.file;
    }
}

TEST_F(IniFile, MissingFileGivesEmptyText) {
    EXPECT_EQ(ReadIniValue("IPCONFIG", "IP", path), QString());
}

// 300 characters on disk come back as the first 254.
TEST_F(IniFile, LongValuesAreCutAt254Characters) {
    put("[A]\nK=" + QByteArray(300, 'x') + "\n");
    EXPECT_EQ(ReadIniValue("A", "K", path), QString(254, QLatin1Char('x')));
}

TEST_F(IniFile, WritingCreatesTheFileWithSectionAndKey) {
    WriteIniValue("IPCONFIG", "IP", "0.0.0.0", path);
    WriteIniValue("IPCONFIG", "PORT", "0", path);
    EXPECT_EQ(contents(), QByteArray("[IPCONFIG]\nIP=0.0.0.0\nPORT=0\n"));
}

// The matching line is rewritten whole, losing its spacing and trailing note but keeping the key's
// spelling from the file. Added lines take the file's CRLF endings. The new key goes after the
// section's last key line, before the blank line.
TEST_F(IniFile, WritingAKeyLeavesEveryOtherLineAsItWas) {
    put("; my server\r\n[IPCONFIG]\r\n  ip = old ; note\r\nPORT=4000\r\n\r\n[OTHER]\r\nweird "
        "line\r\n");
    WriteIniValue("IPCONFIG", "IP", "example.org", path);
    WriteIniValue("IPCONFIG", "GAME_NAME", "Halvora", path); // new key goes inside its section
    WriteIniValue("NEW", "K", "v", path);                    // new section at the end
    EXPECT_EQ(contents(), QByteArray("; my server\r\n[IPCONFIG]\r\nip=example.org\r\nPORT=4000\r\n"
                                     "GAME_NAME=Halvora\r\n\r\n[OTHER]\r\nweird line\r\n"
                                     "[NEW]\r\nK=v\r\n"));
    EXPECT_EQ(ReadIniValue("IPCONFIG", "IP", path), "example.org");
    EXPECT_EQ(ReadIniValue("IPCONFIG", "GAME_NAME", path), "Halvora");
    EXPECT_EQ(ReadIniValue("NEW", "K", path), "v");
}

TEST_F(IniFile, ValuesKeepTheirBlanksOnDiskAndReadBackTrimmed) {
    WriteIniValue("IPCONFIG", "IP", "  10.0.0.1  ", path);
    EXPECT_EQ(contents(), QByteArray("[IPCONFIG]\nIP=  10.0.0.1  \n"));
    EXPECT_EQ(ReadIniValue("IPCONFIG", "IP", path), "10.0.0.1");
}

// Each CR and LF in a written value becomes a space, so the CRLF gives two spaces and no [B]
// section appears.
TEST_F(IniFile, ALineBreakInAValueCannotAddLines) {
    WriteIniValue("A", "K", "one\r\n[B]\nX=1", path);
    EXPECT_EQ(ReadIniValue("A", "K", path), "one  [B] X=1");
    EXPECT_EQ(ReadIniValue("B", "X", path), QString());
}
