// The stored text forms of a character's lists.
#include "character.h"
#include <QStringList>

namespace halvora::server {

QString EncodeInventory(const Character& c) {
    QStringList parts;
    // Slots run 1..InventorySize, and index 0 of the array is never stored.
    for (int s = 1; s <= InventorySize; ++s) {
        const auto& slot = c.inventory[static_cast<std::size_t>(s)];
        if (slot.ItemNum == 0)
            continue;
        // For example, slot 3 holding item 12 with value 5 and durability 100 becomes
        // "3:12:5:100".
        parts << QStringLiteral("%1:%2:%3:%4")
                     .arg(s)
                     .arg(slot.ItemNum)
                     .arg(slot.Value)
                     .arg(slot.Durability);
    }
    return parts.join(QLatin1Char(' '));
}

void DecodeInventory(const QString& text, Character& c) {
    // Clearing first leaves every slot missing from the text empty.
    c.inventory = {};
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(':'));
        if (f.size() != 4)
            continue;
        bool ok[4] = {};
        const int s = f[0].toInt(&ok[0]);
        const int item = f[1].toInt(&ok[1]);
        const int value = f[2].toInt(&ok[2]);
        const int dur = f[3].toInt(&ok[3]);
        // An entry is dropped if its slot is out of range, its item falls outside 1..ItemCapacity,
        // or its durability does not fit in 16 bits. A later entry for the same slot overwrites an
        // earlier one.
        if (!(ok[0] && ok[1] && ok[2] && ok[3]) || s < 1 || s > InventorySize || item < 1 ||
            item > ItemCapacity || dur < -32768 || dur > 32767)
            continue;
        c.inventory[static_cast<std::size_t>(s)] = {static_cast<std::int16_t>(item), value,
                                                    static_cast<std::int16_t>(dur)};
    }
}

QString EncodeNumbers(const int* values, int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(values[i]);
    return parts.join(QLatin1Char(' '));
}

void DecodeNumbers(const QString& text, int* values, int count, int lo, int hi) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < count; ++i) {
        // Missing, non-numeric and out-of-range positions all become 0, and numbers past count are
        // ignored.
        values[i] = 0;
        if (i >= parts.size())
            continue;
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (ok && v >= lo && v <= hi)
            values[i] = v;
    }
}

} // namespace halvora::server
