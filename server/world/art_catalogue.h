#pragma once
// The art catalogue: "kind<TAB>index<TAB>name<TAB>description" lines, kind tile, sprite or
// item. The world files name pictures by these names.
#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

namespace halvora::server {

enum class ArtKind { Tile, Sprite, Item };

class ArtCatalogue {
public:
    // False (with the first problem in `error`) when a line is malformed or a name repeats.
    bool load(const QByteArray& tsv, QString* error);
    std::optional<int> index(ArtKind kind, const QString& name) const;
    bool empty() const { return names_.empty(); }
    // The first name of a picture; empty when the catalogue has none for it.
    QString name(ArtKind kind, int index) const;

private:
    std::map<std::pair<int, QString>, int> names_;
};

// The catalogue built into the server.
const ArtCatalogue& BuiltinCatalogue();

} // namespace halvora::server
