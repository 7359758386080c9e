#include "append_chat.h"
#include "text_palette.h"
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace halvora {

void AppendChat(QTextEdit& box, const QString& text, int colour) {
    QTextDocument* doc = box.document();
    if (doc->maximumBlockCount() != ChatBoxLineLimit)
        doc->setMaximumBlockCount(ChatBoxLineLimit);
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(QColor(PaletteColor(colour)));
    c.insertBlock(QTextBlockFormat(), format);
    c.insertText(text, format);
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
}

} // namespace halvora
