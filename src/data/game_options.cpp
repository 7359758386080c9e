/*
 * Converts OPTIONS-section text into a GameOptions and writes single switches back. The store is
 * reached only through caller-supplied callbacks. An empty reader leaves every default, and an
 * empty writer writes nothing.
 */
#include "game_options.h"
#include <QRegularExpression>

namespace halvora {

bool ParseSwitch(const QString& text, bool fallback) {
    const QString t = text.trimmed().toLower();
    // Only a leading run of digits decides: "+12", "007" and "2x" are on. "-0" and "0.5" are off,
    // because the matched digits "0" hold no 1 to 9.
    static const QRegularExpression leading(QStringLiteral("^[+-]?\\d+"));
    if (const QRegularExpressionMatch m = leading.match(t); m.hasMatch())
        return m.captured().contains(QRegularExpression(QStringLiteral("[1-9]")));
    for (const char* on : {"on", "yes", "true"})
        if (t == QLatin1String(on))
            return true;
    for (const char* off : {"off", "no", "false"})
        if (t == QLatin1String(off))
            return false;
    return fallback;
}

GameOptions ReadGameOptions(const OptionReader& read) {
    GameOptions o;
    if (!read)
        return o;
    const QString section = QString::fromLatin1(OptionsSection);
    // Each switch passes its own default as the fallback, so a missing or unparsable value leaves
    // that field as the struct set it.
    const auto value = [&](const char* key, bool fallback) {
        return ParseSwitch(read(section, QString::fromLatin1(key)), fallback);
    };
    o.chatLog = value(ChatLogKey, o.chatLog);
    o.rememberAccount = value(RememberAccountKey, o.rememberAccount);
    o.showFps = value(ShowFpsKey, o.showFps);
    o.autoReconnect = value(AutoReconnectKey, o.autoReconnect);
    o.chatTimes = value(ChatTimesKey, o.chatTimes);
    o.highlightWords = read(section, QString::fromLatin1(HighlightKey)).trimmed();
    o.fullScreen = value(FullScreenKey, o.fullScreen);
    o.smoothMotion = value(SmoothMotionKey, o.smoothMotion);
    return o;
}

void WriteGameOption(const OptionWriter& write, const char* key, bool on) {
    if (write)
        write(QString::fromLatin1(OptionsSection), QString::fromLatin1(key),
              on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace halvora
