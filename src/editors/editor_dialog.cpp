/*
 * Backs every content editor with the building blocks it assembles itself from: a column layout,
 * text boxes, captions, scroll bars paired with value labels, picture previews and the Ok/Cancel
 * row. A ScrollField keeps a record value outside its bar's range in a "keptValue" property on the
 * bar until the user moves it, so opening an editor never silently changes such a value. Pictures
 * are 32-pixel cells cut from a sheet, painted onto black and scaled without smoothing. Each
 * dialog deletes itself when closed. addOkCancel records which field gets the focus, so it must
 * run before present().
 */
#include "editor_dialog.h"
#include "data/app_paths.h"
#include "data/client_state.h"
#include "data/constants.h"
#include "forms/editor_texts.h"
#include "frontend/style.h"
#include "game/ui_scale.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvora {

namespace {
// Minimum width of every scroll bar made by scroll().
constexpr int ScrollWidth = 180;
// The value a bar was given outside its range, kept until the bar is moved.
constexpr const char* KeptValue = "keptValue";
} // namespace

// The kept value is cleared first and stored only after setValue, because setValue can emit
// valueChanged, whose handler from scroll() clears the property. The label is written last,
// replacing the clamped number that handler wrote. For example, on a 0..255 bar set(300) moves the
// bar to 255, keeps 300 and shows 300.
void ScrollField::set(int v) const {
    bar->setProperty(KeptValue, QVariant());
    bar->setValue(v); // clamped by the bar
    if (v != bar->value())
        bar->setProperty(KeptValue, v);
    label->setText(QString::number(value()));
}

// A kept value wins over the bar's position, so an untouched bar hands back exactly what set() was
// given.
int ScrollField::value() const {
    const QVariant kept = bar->property(KeptValue);
    return kept.isValid() ? kept.toInt() : bar->value();
}

// The black fill is what remains wherever the source rectangle falls outside the sheet, and the
// whole cell stays black for a null sheet.
QImage SheetCell(const QImage& sheet, int x, int y) {
    QImage cell(TilePixels, TilePixels, QImage::Format_RGB32);
    cell.fill(Qt::black);
    if (!sheet.isNull()) {
        QPainter p(&cell);
        p.drawImage(QPoint(0, 0), sheet, QRect(x, y, TilePixels, TilePixels));
    }
    return cell;
}

// With WA_DeleteOnClose, closing destroys the dialog, which empties any QPointer held to it and
// emits destroyed.
EditorDialog::EditorDialog(const char* objectName, const char* caption, const EditorSetup& setup)
    : QDialog(setup.parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(setup.state), paths_(setup.paths), number_(setup.number),
      previewScale_(setup.previewScale) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(QLatin1String(caption));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("role", QStringLiteral("editor")); // the editors' look in the stylesheet
    // Modal for the whole program, but shown without a local event loop: messages keep flowing.
    setWindowModality(Qt::ApplicationModal);
}

// Uses show() rather than exec(), so this returns at once; firstField_ is null until addOkCancel
// has run.
void EditorDialog::present() {
    show();
    raise();
    activateWindow();
    if (firstField_)
        firstField_->setFocus();
}

// The control is found by the objectName carried in the error, and a line edit's text is selected
// so the user can type over the refused value.
void EditorDialog::refuse(const FormError& error) {
    if (auto* w = findChild<QWidget*>(error.control)) {
        w->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
    ShowMessage(this, error.text, QMessageBox::Warning);
}

// Parented to the dialog, so this becomes the dialog's top-level layout; it should be called once.
QVBoxLayout* EditorDialog::column() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    return layout;
}

QLineEdit* EditorDialog::edit(const char* name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel* EditorDialog::caption(const char* labelName, const char* text) {
    auto* l = new QLabel(QLatin1String(text), this);
    if (labelName)
        l->setObjectName(QLatin1String(labelName));
    return l;
}

ScrollField EditorDialog::scroll(const char* barName, const char* labelName, ScrollRange range,
                                 int start) {
    ScrollField f;
    f.bar = new QScrollBar(Qt::Horizontal, this);
    f.bar->setObjectName(QLatin1String(barName));
    f.bar->setRange(range.lo, range.hi);
    // The page step is a sixteenth of the span, never less than 1: 0..500 gives 31 and 0..255
    // gives 15.
    f.bar->setPageStep(std::max(1, (range.hi - range.lo) / 16));
    f.bar->setFocusPolicy(Qt::StrongFocus); // reachable with Tab; arrows move it
    f.bar->setMinimumWidth(ScrollWidth);
    f.label = new QLabel(this);
    f.label->setObjectName(QLatin1String(labelName));
    f.label->setProperty("role", QStringLiteral("stat"));
    f.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The start is clamped before set(), so a new bar never begins with a kept value.
    f.set(range.clamp(start));
    QLabel* label = f.label;
    QScrollBar* bar = f.bar;
    // Any move of the bar, by the user or by setValue, drops the kept value, so value() then
    // follows the bar.
    connect(f.bar, &QScrollBar::valueChanged, label, [label, bar](int v) {
        bar->setProperty(KeptValue, QVariant());
        label->setText(QString::number(v));
    });
    return f;
}

void EditorDialog::addRow(QGridLayout* grid, int row, QLabel* captionLabel, const ScrollField& f) {
    grid->addWidget(captionLabel, row, 0);
    grid->addWidget(f.bar, row, 1);
    grid->addWidget(f.label, row, 2);
}

QLabel* EditorDialog::preview(const char* objectName) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(objectName));
    l->setProperty("role", QStringLiteral("preview"));
    // At scale 2 a 32-pixel cell becomes 64 pixels, inside a 68 x 68 label.
    const int side = TilePixels * previewScale_;
    l->setFixedSize(side + 4, side + 4);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// FastTransformation scales by repeating pixels, so each enlarged picture stays sharp.
void EditorDialog::drawCell(QLabel* target, const QImage& sheet, int x, int y) const {
    const int side = TilePixels * previewScale_;
    SetSharpPicture(
        target,
        SheetCell(sheet, x, y).scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// A number with no record draws from a null image, giving a black cell. Otherwise Pic counts cells
// down the first column of the sheet: Pic 3 reads the cell at y = 3 × TilePixels.
void EditorDialog::drawItem(QLabel* target, const QImage& items, int item) const {
    const ItemRecord* r = state_.ItemTable.at(item);
    drawCell(target, r ? items : QImage(), 0, r ? TilePixels * r->Pic : 0);
}

// Only Cancel is connected here; Ok is made the default button so Enter presses it.
void EditorDialog::addOkCancel(QVBoxLayout* layout, QWidget* firstField) {
    firstField_ = firstField;
    cmdOk_ = MakeButton("cmdOk", QLatin1String(edtext::Ok), this);
    cmdCancel_ = MakeButton("cmdCancel", QLatin1String(edtext::Cancel), this);
    cmdOk_->setDefault(true);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOk_);
    row->addWidget(cmdCancel_);
    layout->addSpacing(6);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Converting a null image gives a null image, so a missing sheet reaches SheetCell as null and
// draws black.
QImage EditorDialog::loadSheet(const char* relativeName) const {
    return QImage(paths_.resolve(QLatin1String(relativeName)))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace halvora
