#include "ui_scale.h"
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace halvora {
namespace {

constexpr const char* AppliedKey = "halvoraUiScale";
constexpr const char* ScalesItselfKey = "halvoraScalesItself";
constexpr const char* PictureKey = "halvoraPicture";
constexpr const char* SpacerScaleKey = "halvoraSpacerScale";
constexpr const char* FontKey = "halvora1x_font";

// The 1x value of one attribute. What we set last is remembered beside it: a value that
// differs from that was set by the widget's own code, in 1x terms, and becomes the new 1x.
template <class T> T OneX(QObject* o, const char* attribute, const T& current) {
    const QByteArray set = QByteArray("halvoraSet_") + attribute;
    const QByteArray orig = QByteArray("halvora1x_") + attribute;
    const QVariant last = o->property(set.constData());
    if (last.isValid() && last.value<T>() == current) {
        const QVariant one = o->property(orig.constData());
        if (one.isValid())
            return one.value<T>();
    }
    o->setProperty(orig.constData(), QVariant::fromValue(current));
    return current;
}

template <class T> void Applied(QObject* o, const char* attribute, const T& value) {
    const QByteArray set = QByteArray("halvoraSet_") + attribute;
    o->setProperty(set.constData(), QVariant::fromValue(value));
}

int Times(int v, int k) {
    if (v >= QWIDGETSIZE_MAX / k)
        return QWIDGETSIZE_MAX;
    return v * k;
}

QSize Times(QSize s, int k) {
    return {Times(s.width(), k), Times(s.height(), k)};
}

QFont ScaledFont(QFont f, int k) {
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() * k);
    else if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * k);
    return f;
}

void ScaleLayout(QLayout* l, int k) {
    if (!l)
        return;
    const QMargins m = OneX(l, "margins", l->contentsMargins());
    const QMargins mk(m.left() * k, m.top() * k, m.right() * k, m.bottom() * k);
    l->setContentsMargins(mk);
    Applied(l, "margins", mk);
    const auto spacing = [&](const char* name, int current, auto set) {
        if (current < 0)
            return; // the style decides per pair of items
        const int one = OneX(l, name, current);
        set(one * k);
        Applied(l, name, one * k);
    };
    if (auto* g = qobject_cast<QGridLayout*>(l)) {
        spacing("hspacing", g->horizontalSpacing(), [g](int v) { g->setHorizontalSpacing(v); });
        spacing("vspacing", g->verticalSpacing(), [g](int v) { g->setVerticalSpacing(v); });
    } else if (auto* f = qobject_cast<QFormLayout*>(l)) {
        spacing("hspacing", f->horizontalSpacing(), [f](int v) { f->setHorizontalSpacing(v); });
        spacing("vspacing", f->verticalSpacing(), [f](int v) { f->setVerticalSpacing(v); });
    } else {
        spacing("spacing", l->spacing(), [l](int v) { l->setSpacing(v); });
    }
    // Spacers are made once, at 1x, and only ever scaled here.
    const int before = std::max(1, l->property(SpacerScaleKey).toInt());
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (QSpacerItem* s = item->spacerItem()) {
            const QSize hint = s->sizeHint();
            const QSizePolicy p = s->sizePolicy();
            if (hint.width() > 0 || hint.height() > 0)
                s->changeSize(hint.width() / before * k, hint.height() / before * k,
                              p.horizontalPolicy(), p.verticalPolicy());
        } else if (item->layout()) {
            ScaleLayout(item->layout(), k);
        }
    }
    l->setProperty(SpacerScaleKey, k);
    l->invalidate();
}

bool ScalesItself(const QWidget* w) {
    return dynamic_cast<const UiScaled*>(w) != nullptr || w->property(ScalesItselfKey).toBool();
}

void ScaleSizes(QWidget* w, int k) {
    if (w->isWindow() || ScalesItself(w))
        return;
    // A layout that sets its widget's size decides it from the scaled contents.
    if (const QLayout* l = w->layout(); l && l->sizeConstraint() != QLayout::SetDefaultConstraint &&
                                        l->sizeConstraint() != QLayout::SetNoConstraint)
        return;
    const QSize min = OneX(w, "min", w->minimumSize());
    const QSize max = OneX(w, "max", w->maximumSize());
    const QSize mink = Times(min, k);
    const QSize maxk = Times(max, k);
    w->setMinimumSize(mink);
    w->setMaximumSize(maxk);
    Applied(w, "min", w->minimumSize());
    Applied(w, "max", w->maximumSize());
}

void ScaleFont(QWidget* w, int k) {
    // Every widget gets its font set: style sheets stop fonts from reaching children. The 1x
    // font is taken once: the font its code gave it, or the application's for its class (what
    // it inherits may already be scaled).
    QVariant one = w->property(FontKey);
    if (!one.isValid()) {
        one = w->testAttribute(Qt::WA_SetFont) ? w->font() : QApplication::font(w);
        w->setProperty(FontKey, one);
    }
    w->setFont(ScaledFont(one.value<QFont>(), k));
}

void ScaleStyle(QWidget* w, int k) {
    if (w->styleSheet().isEmpty() && !w->property("halvora1x_style").isValid())
        return;
    const QString one = OneX(w, "style", w->styleSheet());
    const QString scaled = ScaleStyleSheet(one, k);
    if (scaled != w->styleSheet())
        w->setStyleSheet(scaled);
    Applied(w, "style", scaled);
}

// `was` is the window's size before anything in it changed.
void ResizeWindow(QWidget* w, QSize was, int before, int k) {
    if (!w->isWindow() || before == k)
        return;
    QLayout* l = w->layout();
    if (l && l->sizeConstraint() == QLayout::SetFixedSize)
        return;
    if (l)
        l->activate(); // the minimum size of the new fonts and sizes, before resizing to it
    w->resize(was * k / before);
}

void ScaleOne(QWidget* w, int k, QSize was) {
    const int before = std::max(1, w->property(AppliedKey).toInt());
    ScaleStyle(w, k);
    ScaleFont(w, k);
    ScaleSizes(w, k);
    ScaleLayout(w->layout(), k);
    w->setProperty(AppliedKey, k);
    if (auto* s = dynamic_cast<UiScaled*>(w))
        s->setUiScale(k);
    if (auto* label = qobject_cast<QLabel*>(w); label && label->property(PictureKey).isValid())
        SetSharpPicture(label, label->property(PictureKey).value<QImage>());
    ResizeWindow(w, was, before, k);
}

// `w` and the widgets below it, parents before children. A window not yet shown is left out:
// it takes the scale when it shows, once its 1x size is known.
void Collect(QWidget* w, const QWidget* root, QList<QWidget*>& out) {
    if (w != root && w->isWindow() && !w->isVisible())
        return;
    out << w;
    for (QObject* o : w->children())
        if (o->isWidgetType())
            Collect(static_cast<QWidget*>(o), root, out);
}

} // namespace

void MarkScalesItself(QWidget* w) {
    w->setProperty(ScalesItselfKey, true);
}

QString ScaleStyleSheet(const QString& css, int k) {
    if (k == 1)
        return css;
    static const QRegularExpression px(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    QString out;
    qsizetype at = 0;
    for (auto it = px.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += css.mid(at, m.capturedStart() - at);
        const double v = m.captured(1).toDouble() * k;
        out += QString::number(v, 'g', 8) + QStringLiteral("px");
        at = m.capturedEnd();
    }
    out += css.mid(at);
    return out;
}

void ApplyUiScale(QWidget* root, int k) {
    if (!root)
        return;
    k = std::max(1, k);
    QList<QWidget*> all;
    Collect(root, root, all);
    QList<QSize> sizes;
    for (const QWidget* w : all)
        sizes << w->size();
    // Deepest first, so windows are resized once all they hold has its new size.
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        ScaleOne(all[i], k, sizes[i]);
}

int UiScaleOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const QVariant v = w->property(AppliedKey); v.isValid())
            return std::max(1, v.toInt());
    return 1;
}

QImage SharpPicture(const QImage& picture, QSize logical, qreal dpr, QRgb border) {
    const QSize device(static_cast<int>(std::lround(logical.width() * dpr)),
                       static_cast<int>(std::lround(logical.height() * dpr)));
    QImage out(device, QImage::Format_RGB32);
    out.fill(border);
    if (!picture.isNull() && !device.isEmpty()) {
        const int m = std::max(
            1, std::min(device.width() / picture.width(), device.height() / picture.height()));
        const QImage big =
            picture.convertToFormat(QImage::Format_RGB32)
                .scaled(picture.size() * m, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QPainter p(&out);
        p.drawImage(
            QPoint((device.width() - big.width()) / 2, (device.height() - big.height()) / 2), big);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

void DrawSharp(QPainter& p, const QRect& target, const QImage& picture, const QRect& source,
               QRgb border) {
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.drawImage(target.topLeft(), SharpPicture(picture.copy(source), target.size(), dpr, border));
}

void SetSharpPicture(QLabel* label, const QImage& picture) {
    label->setProperty(PictureKey, picture);
    if (picture.isNull()) {
        label->setPixmap(QPixmap());
        return;
    }
    const int k = UiScaleOf(label);
    const QImage shown =
        SharpPicture(picture, picture.size() * k, label->devicePixelRatioF(), qRgb(0, 0, 0));
    label->setPixmap(QPixmap::fromImage(shown));
}

UiScale::UiScale(QWidget& gameWindow, QObject* parent) : QObject(parent), game_(&gameWindow) {
    qApp->installEventFilter(this);
}

UiScale::~UiScale() {
    qApp->removeEventFilter(this);
}

void UiScale::setScale(int k) {
    k_ = std::max(1, k);
    ApplyUiScale(game_, k_);
}

bool UiScale::ownedByGame(const QWidget* w) const {
    for (; w; w = w->parentWidget())
        if (w == game_)
            return true;
    return false;
}

bool UiScale::eventFilter(QObject* watched, QEvent* e) {
    // A window or panel shown for the first time since the scale changed takes it now.
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->property(AppliedKey).toInt() != k_ && ownedByGame(w))
            ApplyUiScale(w, k_);
    }
    return QObject::eventFilter(watched, e);
}

} // namespace halvora
