/*
 * Checks the -debug switch and the debug window: which command lines turn it on, one trace line
 * per named message, and a cap on how many lines are kept.
 */
#include "frontend/debug_window.h"
#include "net/dispatcher.h"
#include <gtest/gtest.h>

using namespace halvora;

// The arguments after the program name are taken together and trimmed of spaces only. The result
// must equal -debug exactly, so a different case, extra words, a double dash or a tab all fail.
TEST(DebugSwitch, OnlyTheWholeTrimmedCommandLineCounts) {
    const std::pair<QStringList, bool> cases[] = {
        {{"halvora", "-debug"}, true},
        {{"halvora", "  -debug  "}, true},
        {{"halvora", "", "-debug"}, true}, // an empty argument is only a blank
        {{"halvora"}, false},
        {{"halvora", "-DEBUG"}, false},
        {{"halvora", "-debug", "x"}, false},
        {{"halvora", "--debug"}, false},
        {{"halvora", "-debug\t"}, false}, // only blanks are trimmed
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(IsDebugCommandLine(args), expected) << args.join('|').toStdString();
}

TEST(DebugTrace, OneLinePerMessageUnknownNamesIncludedEmptyMessagesNever) {
    EXPECT_EQ(TraceLine("alertmsg"), "((( Processed Packet alertmsg )))");

    DebugWindow window;
    EXPECT_EQ(window.objectName(), "frmDebug");
    EXPECT_EQ(window.windowTitle(), "Debug");
    EXPECT_FALSE(window.isVisible());
    Dispatcher dispatcher;
    dispatcher.setTraceHook([&](QByteArrayView name) { window.trace(name); });
    // After the replacements, NUL separates fields and 0xED ends a message. Only non-empty
    // messages are traced, by their first field. The window starts hidden and shows itself at the
    // first trace.
    QByteArray wire = "xyz|a|###AlertMsg|hi|#"; // two empty messages in the middle
    wire.replace('|', '\0').replace('#', '\xED');
    dispatcher.feed(wire);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.contents(), "((( Processed Packet xyz )))\n((( Processed Packet AlertMsg )))");
}

// Tracing MaxLines + 10 lines keeps exactly MaxLines, with the newest last: the final line is for
// MaxLines + 9.
TEST(DebugTrace, KeepsOnlyTheNewestLines) {
    DebugWindow window;
    for (int i = 0; i < DebugWindow::MaxLines + 10; ++i)
        window.trace(QByteArray::number(i));
    const QStringList lines = window.contents().split('\n');
    EXPECT_EQ(lines.size(), DebugWindow::MaxLines);
    EXPECT_EQ(lines.back(), TraceLine(QByteArray::number(DebugWindow::MaxLines + 9)));
}
