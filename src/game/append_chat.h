#pragma once
// Coloured lines in the chat box. Every line starts with a break, so the box's first line
// stays empty, and the newest line is kept in view.
#include <QString>

class QTextEdit;

namespace halvora {

// Lines kept in the chat box; the oldest go first, so a chatty server cannot grow it without
// bound.
inline constexpr int ChatBoxLineLimit = 5000;

// What a line may carry beside its text: the time it arrived, written before it, and the
// highlight background.
struct ChatLineLook {
    QString stamp; // "[12:34]"; empty for none
    bool highlight = false;
};

// Appends text in palette colour 0..15.
void AppendChat(QTextEdit& box, const QString& text, int colour, const ChatLineLook& look = {});

} // namespace halvora
