/*
 * Checks two ways the server is configured. ParseServerOptions turns a command-line list into a
 * result holding either options, an error, or neither with a usage message. LoadServerSettings
 * reads a key = value file, keeps the good lines and names the bad ones in its error text.
 */
#include "options.h"
#include "settings.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora::server;

TEST(ServerOptions, ReadsEveryOption) {
    const auto p =
        ParseServerOptions({"--port", "0", "--data", "/tmp/x", "--listen", "0.0.0.0", "--staff",
                            "Alice=4", "--staff", "bob=2", "--export-world", "/tmp/out"});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->port, 0);
    EXPECT_EQ(p.options->dataDir, "/tmp/x");
    EXPECT_EQ(p.options->listen, QHostAddress("0.0.0.0"));
    // Staff names are keyed in lower case, so "Alice=4" is found under "alice".
    EXPECT_EQ(p.options->staff.at("alice"), 4);
    EXPECT_EQ(p.options->staff.at("bob"), 2);
    EXPECT_EQ(p.options->exportWorld, "/tmp/out");
}

TEST(ServerOptions, DefaultsToLoopback) {
    const auto p = ParseServerOptions({});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->listen, QHostAddress(QHostAddress::LocalHost));
}

TEST(ServerOptions, RefusesBadArguments) {
    // Each entry is refused for its own reason: a flag with no value, a port above 65535, a
    // non-numeric port, an unparsable address, a staff entry without a level or with level 9, an
    // unknown flag, or an empty path.
    const QStringList bad[] = {{"--port"},           {"--port", "70000"}, {"--port", "x"},
                               {"--listen", "nope"}, {"--staff", "bob"},  {"--staff", "bob=9"},
                               {"--frobnicate"},     {"--data", ""},      {"--export-world", ""}};
    for (const auto& args : bad) {
        const auto p = ParseServerOptions(args);
        EXPECT_FALSE(p.options) << args.join(' ').toStdString();
        EXPECT_TRUE(p.error);
    }
}

TEST(ServerOptions, HelpStopsWithoutError) {
    const auto p = ParseServerOptions({"--help"});
    // Help is neither a success nor an error; only the message carries the usage text.
    EXPECT_FALSE(p.options);
    EXPECT_FALSE(p.error);
    EXPECT_TRUE(p.message.contains("--staff NAME=LEVEL"));
}

TEST(ServerSettings, ReadsFileAndReportsBadLines) {
    QTemporaryDir dir;
    QFile f(dir.filePath("server.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The staff value is a comma-separated list of NAME=LEVEL pairs, and the last line has no '='
    // at all.
    f.write("# sandbox\nstaff = Ann=3, bob=1\nfirst_account_level = 4\nday_minutes = 5\n"
            "save_seconds = 99\nnonsense\n");
    f.close();
    QString error;
    const auto s = LoadServerSettings(f.fileName(), &error);
    EXPECT_EQ(s.staff.at("ann"), 3);
    EXPECT_EQ(s.staff.at("bob"), 1);
    EXPECT_EQ(s.firstAccountLevel, 4);
    EXPECT_EQ(s.dayMinutes, 5);
    EXPECT_EQ(s.saveSeconds, 20); // 99 is refused: saves stay at most 30 s apart
    EXPECT_TRUE(error.contains("save_seconds"));
}
