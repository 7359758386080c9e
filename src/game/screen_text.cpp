#include "screen_text.h"
#include "blit.h"
#include <QFontMetrics>

namespace halvora {
namespace {

constexpr int FontPixels = 14;    // DejaVu Sans Mono at 14 px is 8 px wide when hinted
constexpr int KeepPictures = 256; // pictures kept before unused ones are dropped

// Every pixel either fully covered or empty: the cheap keyed copy draws it exactly.
bool IsSolid(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (const int a = qAlpha(line[x]); a != 0 && a != 255)
                return false;
    }
    return true;
}

} // namespace

ScreenFont::ScreenFont() : font_(QStringLiteral("DejaVu Sans Mono")) {
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    font_.setPixelSize(FontPixels);
    // A crisp, bitmap-like face: no smoothing, so every text pixel has exactly its colour.
    font_.setStyleStrategy(QFont::NoAntialias);
    font_.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics fm(font_);
    ascent_ = fm.ascent();
    height_ = fm.height();
}

void ScreenFont::draw(QPainter& p, int x, int y, const QString& text) const {
    p.setFont(font_);
    const int baseline = y + ascent_;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ')
            continue;
        p.drawText(x + static_cast<int>(i) * Advance, baseline, QString(c));
    }
}

QString ScreenCharacters(const QString& text) {
    return QString::fromLatin1(text.toLatin1());
}

QSize ShadowedTextSize(const ScreenFont& font, const QString& text) {
    return {static_cast<int>(text.size()) * ScreenFont::Advance + 2, font.height() + 2};
}

void DrawShadowedText(QPainter& p, const ScreenFont& font, int x, int y, const QString& text,
                      QRgb colour) {
    if (text.isEmpty())
        return;
    const QString shown = ScreenCharacters(text);
    p.save();
    p.setClipRect(QRect(QPoint(x, y), ShadowedTextSize(font, shown)), Qt::IntersectClip);
    p.setPen(QColor(Qt::black));
    font.draw(p, x + 2, y + 2, shown);
    font.draw(p, x + 1, y + 1, shown);
    p.setPen(QColor(colour));
    font.draw(p, x, y, shown);
    p.restore();
}

void ShadowedTextCache::draw(QImage& frame, int x, int y, const QString& text, QRgb colour) {
    if (text.isEmpty() || x >= frame.width() || y >= frame.height())
        return;
    // Only the characters that can reach the frame are pictured, so a long text never makes a
    // large picture.
    const qsizetype visible = (frame.width() - x + ScreenFont::Advance - 1) / ScreenFont::Advance;
    const QString key = text.size() > visible ? text.left(visible) : text;
    auto it = pictures_.find({key, colour});
    if (it == pictures_.end()) {
        QImage image(ShadowedTextSize(font_, key), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        DrawShadowedText(p, font_, 0, 0, key, colour);
        p.end();
        const bool solid = IsSolid(image);
        it = pictures_.insert({key, colour}, Picture{std::move(image), solid, false});
    }
    it->used = true;
    if (it->solid)
        CopyKeyed(frame, x, y, it->image, 0, 0, it->image.width(), it->image.height());
    else
        BlendOver(frame, x, y, it->image);
}

void ShadowedTextCache::endFrame() {
    const bool prune = pictures_.size() > KeepPictures;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (prune && !it->used) {
            it = pictures_.erase(it);
            continue;
        }
        it->used = false;
        ++it;
    }
}

} // namespace halvora
