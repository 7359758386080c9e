#pragma once
// The lines sent from the chat line, newest last, recalled with two keys and kept between runs
// in a file beside the chat log. The file is replaced whole (written aside, then renamed), and
// a file that cannot be read or written costs the history, never the game.
#include <QString>
#include <QStringList>
#include <optional>

namespace halvora {

inline constexpr const char* ChatHistoryFile = "chat-history.txt";

class ChatHistory {
public:
    static constexpr int Limit = 200;
    static constexpr int LineLimit = 1000;          // longer lines are not kept
    static constexpr qint64 ReadLimit = 512 * 1024; // only the end of a larger file is read

    // `file` empty: kept for this run only.
    explicit ChatHistory(QString file = {});

    // Reads the file: its newest Limit lines that the chat line could have sent.
    void load();
    // A line the chat line sent; saved at once. Blank lines and a repeat of the newest line
    // are not added. Recalling starts again from the newest line.
    void add(const QString& line);
    // Writes the file; false when it could not be written (the old file, if any, stays).
    bool save() const;

    // One line older or newer than the one shown; `typed` is the chat line as it stands, kept
    // to come back to past the newest line. Nothing when already at that end.
    std::optional<QString> back(const QString& typed);
    std::optional<QString> forward();

    const QStringList& lines() const { return lines_; }
    const QString& file() const { return file_; }

private:
    static bool Keepable(const QString& line);

    QString file_;
    QStringList lines_;
    qsizetype shown_ = 0; // index of the line shown; lines_.size() is the typed line
    QString typed_;
};

} // namespace halvora
