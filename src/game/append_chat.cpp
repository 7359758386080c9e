/*
 * Adds one line at the end of the chat box's document as a new block in palette colour `colour`,
 * with an optional grey time stamp before it and an optional highlight background, then scrolls to
 * the newest line.
 */
#include "append_chat.h"
#include "chat_box.h"
#include "text_palette.h"
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace halvora {

void AppendChat(QTextEdit& box, const QString& text, int colour, const ChatLineLook& look) {
    QTextDocument* doc = box.document();
    // Checked first so the limit is set only when it differs, not again on every append.
    if (doc->maximumBlockCount() != ChatBoxLineLimit)
        doc->setMaximumBlockCount(ChatBoxLineLimit);
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(QColor(PaletteColor(colour)));
    QTextBlockFormat block;
    if (look.highlight)
        block.setBackground(ChatHighlightColour);
    QString stamp;
    if (!look.stamp.isEmpty())
        stamp = look.stamp + QLatin1Char(' ');
    // Stored on the block so nameAt can skip the stamp: "[12:34] " gives 8, and no stamp gives 0.
    block.setProperty(ChatStampLengthProperty, int(stamp.size()));
    c.insertBlock(block, format);
    if (!stamp.isEmpty()) {
        QTextCharFormat stampFormat;
        stampFormat.setForeground(QColor(PaletteColor(ChatStampColour)));
        c.insertText(stamp, stampFormat);
    }
    c.insertText(text, format);
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
}

} // namespace halvora
