#pragma once
// Text on the play screen: a fixed-pitch font placed at exactly 8 pixels a character, so
// names and the map name centre as the layout expects, and shadowed pictures of texts kept
// while they do not change.
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QString>

namespace halvora {

class ScreenFont {
public:
    static constexpr int Advance = 8;

    ScreenFont();
    const QFont& font() const { return font_; }
    int ascent() const { return ascent_; }
    int height() const { return height_; }
    // Draws each character in its own 8-pixel cell, the text's top-left corner at (x, y).
    void draw(QPainter& p, int x, int y, const QString& text) const;

private:
    QFont font_;
    int ascent_ = 0;
    int height_ = 0;
};

// Text as the screen shows it: one byte per character, characters outside Latin-1 replaced.
QString ScreenCharacters(const QString& text);

// Size of a shadowed text picture: the text plus its two-pixel shadow.
QSize ShadowedTextSize(const ScreenFont& font, const QString& text);

// Draws the text with its shadow: black at (x + 2, y + 2) and (x + 1, y + 1), then the text
// in `colour` at (x, y). Nothing behind the characters is filled, and nothing is drawn left
// of x or above y.
void DrawShadowedText(QPainter& p, const ScreenFont& font, int x, int y, const QString& text,
                      QRgb colour);

// Shadowed texts drawn into a frame from pictures kept between frames: a picture is made
// once per text and colour and reused until either changes. The result is the same as
// DrawShadowedText on the frame.
class ShadowedTextCache {
public:
    explicit ShadowedTextCache(const ScreenFont& font) : font_(font) {}
    void draw(QImage& frame, int x, int y, const QString& text, QRgb colour);
    // Call once a frame: once many pictures pile up, those not drawn this frame are dropped.
    void endFrame();
    int size() const { return static_cast<int>(pictures_.size()); }
    const ScreenFont& font() const { return font_; }

private:
    struct Picture {
        QImage image;
        bool solid = false; // no partly covered pixels
        bool used = false;
    };
    const ScreenFont& font_;
    QHash<QPair<QString, QRgb>, Picture> pictures_;
};

} // namespace halvora
