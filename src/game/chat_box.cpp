/*
 * Drives a QTextEdit chat box. append writes lines through AppendChat, with an optional time stamp
 * taken from a clock that can be replaced. A custom context menu copies the selection, the line
 * under the pointer, or that line's speaker name. Each lookup by viewport point finds the text
 * block under the point; nameAt skips the stamp by using the length that AppendChat stored on the
 * block.
 */
#include "chat_box.h"
#include "data/chat_words.h"
#include "data/latin1.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>

namespace halvora {

namespace {

void ToClipboard(const QString& text) {
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

} // namespace

ChatBoxView::ChatBoxView(QTextEdit& box, QObject* parent) : QObject(parent), box_(box) {
    box_.setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area gives the point in its viewport's coordinates.
    connect(&box_, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { showMenu(pos); });
}

void ChatBoxView::append(const QString& text, int colour, bool highlight) {
    ChatLineLook look;
    look.highlight = highlight;
    if (showTimes_) {
        // A clock given to setClock takes the place of the system time, so the stamp can be fixed.
        const QTime now = now_ ? now_() : QTime::currentTime();
        look.stamp = now.toString(Latin1(chat_box_text::StampFormat));
    }
    AppendChat(box_, text, colour, look);
}

QString ChatBoxView::lineAt(QPoint pos) const {
    return box_.cursorForPosition(pos).block().text();
}

QString ChatBoxView::nameAt(QPoint pos) const {
    const QTextBlock block = box_.cursorForPosition(pos).block();
    // A block without the property gives 0, so a line without a stamp is read from its start.
    const int stamp = block.blockFormat().intProperty(ChatStampLengthProperty);
    return SpeakerOf(block.text().mid(stamp));
}

bool ChatBoxView::highlightedAt(QPoint pos) const {
    // AppendChat sets a background only on highlighted lines, so any brush style other than
    // NoBrush means the line is highlighted.
    return box_.cursorForPosition(pos).block().blockFormat().background().style() != Qt::NoBrush;
}

void ChatBoxView::copySelection() {
    // The document's line breaks come back as paragraph separators.
    QString text = box_.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    ToClipboard(text);
}

void ChatBoxView::copyLine(QPoint pos) {
    ToClipboard(lineAt(pos));
}

void ChatBoxView::copyName(QPoint pos) {
    ToClipboard(nameAt(pos));
}

QMenu* ChatBoxView::showMenu(QPoint pos) {
    auto* menu = new QMenu(&box_);
    menu->setObjectName(QStringLiteral("mnuChat"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(Latin1(chat_box_text::Copy), this, [this] { copySelection(); });
    // Each action is disabled when it would copy nothing, which matches ToClipboard ignoring empty
    // text.
    copy->setEnabled(box_.textCursor().hasSelection());
    QAction* line =
        menu->addAction(Latin1(chat_box_text::CopyLine), this, [this, pos] { copyLine(pos); });
    line->setEnabled(!lineAt(pos).isEmpty());
    QAction* name =
        menu->addAction(Latin1(chat_box_text::CopyName), this, [this, pos] { copyName(pos); });
    name->setEnabled(!nameAt(pos).isEmpty());
    // Not exec(): the game goes on while the menu is open.
    menu->popup(box_.viewport()->mapToGlobal(pos));
    return menu;
}

} // namespace halvora
