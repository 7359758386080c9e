#pragma once
// The chat box beside the play screen: the time before each line when wanted, highlighted
// lines, and a context menu that copies the selection, a line or its speaker's name. The box
// never takes the keyboard; its selection stays while the play screen has it.
#include "append_chat.h"
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QTextFormat>
#include <QTime>
#include <functional>
#include <string_view>

class QMenu;
class QTextEdit;

namespace halvora {

inline const QColor ChatHighlightColour{88, 64, 8};
inline constexpr int ChatStampColour = 7; // light grey
// Characters of a block that are its time stamp ("[12:34] ").
inline constexpr int ChatStampLengthProperty = QTextFormat::UserProperty + 1;

namespace chat_box_text {
inline constexpr std::string_view Copy = "Copy";
inline constexpr std::string_view CopyLine = "Copy line";
inline constexpr std::string_view CopyName = "Copy name";
inline constexpr std::string_view StampFormat = "[HH:mm]";
} // namespace chat_box_text

class ChatBoxView final : public QObject {
    Q_OBJECT
public:
    ChatBoxView(QTextEdit& box, QObject* parent);

    void append(const QString& text, int colour, bool highlight);
    void setShowTimes(bool on) { showTimes_ = on; }
    bool showsTimes() const { return showTimes_; }
    // The local time of a new line (the system's clock unless a test says else).
    void setClock(std::function<QTime()> now) { now_ = std::move(now); }

    // A point of the box's viewport: the line there as shown, and the name it starts with
    // (after its time stamp); empty when there is none.
    QString lineAt(QPoint pos) const;
    QString nameAt(QPoint pos) const;
    // Whether the line at a viewport point is drawn on the highlight background.
    bool highlightedAt(QPoint pos) const;

    void copySelection();
    void copyLine(QPoint pos);
    void copyName(QPoint pos);
    // The context menu for a viewport point, shown there; it deletes itself when closed.
    QMenu* showMenu(QPoint pos);

private:
    QTextEdit& box_;
    bool showTimes_ = false;
    std::function<QTime()> now_;
};

} // namespace halvora
