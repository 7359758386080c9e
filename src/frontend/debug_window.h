#pragma once
// frmDebug: the packet trace, one line per server message, shown only when the program was
// started with the switch "-debug".
#include <QByteArrayView>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace halvora {

// True when the whole command line after the program name, blanks trimmed, is exactly
// "-debug" (case counts).
bool IsDebugCommandLine(const QStringList& arguments);

// "((( Processed Packet " name " )))", the name exactly as received.
QString TraceLine(QByteArrayView name);

class DebugWindow : public QWidget {
    Q_OBJECT
public:
    // The trace keeps this many newest lines, so a chatty server cannot grow it without bound.
    static constexpr int MaxLines = 5000;

    explicit DebugWindow(QWidget* parent = nullptr);
    // Shows the window if it is hidden and appends the message's line.
    void trace(QByteArrayView name);
    // A line of our own before the traces, e.g. which folders are in use.
    void note(const QString& line);
    QString contents() const;

private:
    QPlainTextEdit* txtDebug_;
};

} // namespace halvora
