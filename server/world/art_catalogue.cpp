// The names of the built-in art the world files refer to.
#include "art_catalogue.h"
#include <QFile>

namespace halvora::server {

// Lines are counted before blank and # lines are skipped, so a reported line number is the file's
// own line. A line needs at least three tab-separated fields, and the description is never read.
// For example, "tile\t5\tgrass" maps the key (Tile, "grass") to 5. Reading stops at the first bad
// line, and the entries added before it stay.
bool ArtCatalogue::load(const QByteArray& tsv, QString* error) {
    names_.clear();
    int lineNo = 0;
    for (const QByteArray& raw : tsv.split('\n')) {
        ++lineNo;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split('\t');
        bool ok = false;
        const int index = f.size() >= 3 ? f[1].toInt(&ok) : -1;
        int kind = -1;
        if (f.size() >= 3) {
            if (f[0] == "tile")
                kind = static_cast<int>(ArtKind::Tile);
            else if (f[0] == "sprite")
                kind = static_cast<int>(ArtKind::Sprite);
            else if (f[0] == "item")
                kind = static_cast<int>(ArtKind::Item);
        }
        const QString name = f.size() >= 3 ? QString::fromUtf8(f[2]).trimmed() : QString();
        if (kind < 0 || !ok || index < 0 || index > 32767 || name.isEmpty()) {
            if (error)
                *error = QStringLiteral("catalogue line %1 is malformed").arg(lineNo);
            return false;
        }
        // Names only have to be unique within a kind. The same name under tile and sprite is
        // accepted, and so are two names for one index.
        if (!names_.emplace(std::make_pair(kind, name), index).second) {
            if (error)
                *error =
                    QStringLiteral("catalogue line %1 repeats the name %2").arg(lineNo).arg(name);
            return false;
        }
    }
    return true;
}

std::optional<int> ArtCatalogue::index(ArtKind kind, const QString& name) const {
    const auto it = names_.find({static_cast<int>(kind), name});
    if (it == names_.end())
        return std::nullopt;
    return it->second;
}

// A linear scan. The map is ordered by (kind, name), so when several names share the index, the
// one smallest in QString order is returned.
QString ArtCatalogue::name(ArtKind kind, int index) const {
    for (const auto& [key, i] : names_)
        if (key.first == static_cast<int>(kind) && i == index)
            return key.second;
    return {};
}

const ArtCatalogue& BuiltinCatalogue() {
    // Built once, on the first call. If the resource cannot be opened, the catalogue stays empty,
    // and callers can see that through empty().
    static const ArtCatalogue catalogue = [] {
        ArtCatalogue c;
        QFile f(QStringLiteral(":/catalogue.tsv"));
        if (f.open(QIODevice::ReadOnly))
            c.load(f.readAll(), nullptr);
        return c;
    }();
    return catalogue;
}

} // namespace halvora::server
