/*
 * Edits the play screen's chat line in ClientState::ChatLine: typed keys append characters
 * 32..126, Backspace drops the last one, Enter passes the line to RunChatLine, and pastes append
 * filtered characters up to ChatPasteLimit.
 */
#include "chat_line.h"
#include "chat_commands.h"

namespace halvora {

bool IsChatLineCharacter(int code) {
    return code >= 32 && code <= 126;
}

void ChatLineKey(ChatContext& ctx, int code) {
    QString& line = ctx.state.ChatLine;
    if (code == ChatEnterCode) {
        // The line is kept when RunChatLine returns false.
        if (RunChatLine(ctx))
            line.clear();
    } else if (code == ChatBackspaceCode) {
        line.chop(1);
    } else if (IsChatLineCharacter(code)) {
        line.append(QChar(code));
    }
}

void PasteIntoChatLine(ClientState& state, const QString& text) {
    QString& line = state.ChatLine;
    for (const QChar c : text) {
        // Checked before each character, so a paste stops at 1000; typed keys have no such limit.
        if (line.size() >= ChatPasteLimit)
            break;
        if (IsChatLineCharacter(c.unicode()))
            line.append(c);
    }
}

} // namespace halvora
