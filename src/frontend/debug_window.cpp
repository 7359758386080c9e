/*
 * Decides from the command line whether the packet trace is on and keeps the trace in a read-only,
 * unwrapped text pane. trace() shows the window on first use, appends a formatted line and scrolls
 * to the newest one. note() only appends, without showing or scrolling. contents() returns the
 * whole text.
 */
#include "debug_window.h"
#include "data/fixed_text.h"
#include "menu_texts.h"
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvora {

bool IsDebugCommandLine(const QStringList& arguments) {
    // mid(1) drops the program name before the rest is joined with single spaces. {"client",
    // "-debug"} matches. {"client", "-debug", "x"} gives "-debug x" and does not match.
    return TrimBlanks(arguments.mid(1).join(QLatin1Char(' '))) == QLatin1String(text::DebugSwitch);
}

QString TraceLine(QByteArrayView name) {
    return QStringLiteral("((( Processed Packet ") + QString::fromLatin1(name) +
           QStringLiteral(" )))");
}

DebugWindow::DebugWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QString::fromLatin1(text::DebugCaption));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    txtDebug_ = new QPlainTextEdit(this);
    txtDebug_->setObjectName(QStringLiteral("txtDebug"));
    txtDebug_->setReadOnly(true);
    // Once the pane holds MaxLines lines, each new line pushes the oldest one out.
    txtDebug_->setMaximumBlockCount(MaxLines);
    txtDebug_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(txtDebug_);
    resize(420, 300);
}

void DebugWindow::trace(QByteArrayView name) {
    if (!isVisible())
        show();
    txtDebug_->appendPlainText(TraceLine(name));
    // Scrolling to the maximum after the append keeps the newest trace line in view.
    txtDebug_->verticalScrollBar()->setValue(txtDebug_->verticalScrollBar()->maximum());
}

void DebugWindow::note(const QString& line) {
    txtDebug_->appendPlainText(line);
}

QString DebugWindow::contents() const {
    return txtDebug_->toPlainText();
}

} // namespace halvora
