#pragma once
// The chat log: every line of the chat box, with the time, appended to
// logs/chat-YYYY-MM-DD.txt (the day of the line). Writing never throws or blocks the game; a
// line that cannot be written is reported to the caller, which turns the log off.
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <functional>

namespace halvora {

inline constexpr const char* ChatLogFolder = "logs";

class ChatLog {
public:
    using Now = std::function<QDateTime()>;
    // `folder` is the logs folder itself; it is created with the first line. `now` gives the
    // local time of each line (the system's clock when unset).
    explicit ChatLog(QString folder, Now now = {});
    ChatLog(const ChatLog&) = delete;
    ChatLog& operator=(const ChatLog&) = delete;

    // Appends "[HH:MM:SS] text" in UTF-8 with line breaks of the text turned into blanks.
    // False when the line could not be written whole; error() then says why.
    bool append(const QString& text);
    QString error() const { return error_; }
    // The file of a day: logs/chat-YYYY-MM-DD.txt.
    QString fileFor(const QDate& day) const;

private:
    bool openFor(const QDate& day);

    QString folder_;
    Now now_;
    QFile file_;
    QDate day_;
    QString error_;
};

// The line as it is written, without its line break.
QString ChatLogLine(const QDateTime& when, const QString& text);

} // namespace halvora
