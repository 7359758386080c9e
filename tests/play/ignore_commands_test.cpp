// "/ignore", "/unignore" and "/ignorelist": answered by the client, never sent.
#include "data/ignore_list.h"
#include "game/chat_commands.h"
#include "game/chat_line.h"
#include "game/name_completion.h"
#include "wire_text.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace halvora;

namespace {

// Overrides only appendChat and measuredFps; these commands answer with chat lines alone.
struct Recorder : ChatLineUi {
    std::vector<std::string> events;
    void appendChat(const QString& text, int colour) override {
        events.push_back(std::to_string(colour) + ": " + text.toStdString());
    }
    int measuredFps() const override { return 0; }
};

struct Chat {
    ClientState state;
    Recorder ui;
    IgnoreList ignores;
    // The IgnoreList is passed in, so the ignore commands have a list to change and the test can
    // read it back afterwards.
    ChatContext ctx{state, [this](const QByteArray& m) { ui.events.push_back(WireText(m)); }, ui,
                    &ignores};

    explicit Chat(int access = 0) {
        // Local player 3 is "Ann", so "/ignore ann" below names oneself despite the different
        // case.
        state.LocalPlayer = 3;
        state.SetPlayerName(3, std::string_view("Ann"));
        state.SetPlayerAccess(3, access);
    }
    std::vector<std::string> enter(const char* line) {
        // Events are cleared for each line, so each call returns only that line's replies.
        ui.events.clear();
        state.ChatLine = QString::fromLatin1(line);
        ChatLineKey(ctx, ChatEnterCode);
        return ui.events;
    }
};

using Events = std::vector<std::string>;

} // namespace

// The lowest and the highest access give the same replies. Names are compared ignoring case but
// kept as first typed: "Bob" stays listed as Bob after "/IGNORE bob", and "BOB" removes it.
// Replies are in colour 14, refusals in colour 4, and the line is emptied after each, refusals
// included.
TEST(IgnoreCommands, AnsweredHereAndNeverSent) {
    for (const int access : {0, 4}) {
        Chat c(access);
        EXPECT_EQ(c.enter("/ignore Bob"),
                  Events{"14: You now ignore Bob: their lines are not shown."});
        EXPECT_EQ(c.enter("/IGNORE bob"), Events{"14: You already ignore bob."});
        EXPECT_EQ(c.enter("/ignore Carl"),
                  Events{"14: You now ignore Carl: their lines are not shown."});
        EXPECT_EQ(c.enter("/ignorelist"), Events{"14: You ignore: Bob, Carl."});
        EXPECT_EQ(c.enter("/unignore BOB"), Events{"14: You no longer ignore BOB."});
        EXPECT_EQ(c.enter("/unignore Bob"), Events{"14: You do not ignore Bob."});
        EXPECT_EQ(c.enter("/ignorelist"), Events{"14: You ignore: Carl."});
        EXPECT_EQ(c.enter("/ignore"), Events{"4: Usage: /ignore playername"});
        EXPECT_EQ(c.enter("/ignore   "), Events{"4: Usage: /ignore playername"});
        // Without a space after the command the rest is no name, only a usage line.
        EXPECT_EQ(c.enter("/ignoreBob"), Events{"4: Usage: /ignore playername"});
        EXPECT_EQ(c.enter("/unignore"), Events{"4: Usage: /unignore playername"});
        EXPECT_EQ(c.enter("/ignore two words"), Events{"4: \"two words\" is not a player name."});
        EXPECT_EQ(c.enter("/ignore ann"), Events{"4: You cannot ignore yourself."});
        EXPECT_EQ(c.state.ChatLine, QString());
        EXPECT_EQ(c.ignores.names(), QStringList{QStringLiteral("Carl")});
    }
    Chat empty;
    EXPECT_EQ(empty.enter("/ignorelist"), Events{"14: You ignore nobody."});
}

TEST(IgnoreCommands, TabCompletesNamesForThem) {
    for (const char* line : {"/ignore ", "/unignore "}) {
        // After either command the word being typed, "Bo", is found as a slot for name completion.
        const auto slot = FindNameSlot(QString::fromLatin1(line) + QStringLiteral("Bo"), 0);
        ASSERT_TRUE(slot) << line;
        EXPECT_EQ(slot->typed, QStringLiteral("Bo")) << line;
    }
    NameCompletion completion;
    // Completion ignores case: "bo" becomes the listed "Bob".
    EXPECT_EQ(completion.complete(QStringLiteral("/ignore bo"), 0, {QStringLiteral("Bob")}, {}),
              QStringLiteral("/ignore Bob"));
}
