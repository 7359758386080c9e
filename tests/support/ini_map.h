#pragma once
// config.ini as a map of "SECTION/KEY" to value, for code that reads and writes options.
#include "data/game_options.h"
#include <QMap>
#include <QString>

namespace halvora::testing {

struct IniMap {
    QMap<QString, QString> values;
    OptionReader reader() {
        return [this](const QString& s, const QString& k) { return values.value(s + '/' + k); };
    }
    OptionWriter writer() {
        return [this](const QString& s, const QString& k, const QString& v) {
            values[s + '/' + k] = v;
        };
    }
};

} // namespace halvora::testing
