/*
 * Appends timestamped chat lines to one file per day inside folder_. append takes the time from
 * now_ or the system clock. openFor keeps the open file while the date stays the same, and on a
 * new date it closes the file and opens that day's file in append mode. A failed open or write
 * leaves a reason in error_ and the file closed, so the next append tries to open it again.
 */
#include "chat_log.h"
#include <QDir>

namespace halvora {

QString ChatLogLine(const QDateTime& when, const QString& text) {
    QString clean = text;
    // One chat line stays one line of the file, whatever the server put into it.
    for (QChar& c : clean)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Example: 09:05:03 and "hi\nall" give "[09:05:03] hi all".
    return QStringLiteral("[%1] %2").arg(when.toString(QStringLiteral("HH:mm:ss")), clean);
}

ChatLog::ChatLog(QString folder, Now now) : folder_(std::move(folder)), now_(std::move(now)) {}

QString ChatLog::fileFor(const QDate& day) const {
    return QDir(folder_).filePath(
        QStringLiteral("chat-%1.txt").arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
}

bool ChatLog::openFor(const QDate& day) {
    // A file that is open for the same day is reused, so there is no reopen per line.
    if (file_.isOpen() && day_ == day)
        return true;
    file_.close();
    if (!QDir().mkpath(folder_)) {
        error_ =
            QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder_));
        return false;
    }
    file_.setFileName(fileFor(day));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        error_ = QStringLiteral("cannot open %1: %2")
                     .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
        return false;
    }
    day_ = day;
    return true;
}

bool ChatLog::append(const QString& text) {
    const QDateTime when = now_ ? now_() : QDateTime::currentDateTime();
    if (!openFor(when.date()))
        return false;
    const QByteArray bytes = (ChatLogLine(when, text) + QLatin1Char('\n')).toUtf8();
    // Flushed line by line, so a crash or a full disk loses at most the line at hand.
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        error_ = QStringLiteral("cannot write %1: %2")
                     .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
        file_.close();
        return false;
    }
    return true;
}

} // namespace halvora
