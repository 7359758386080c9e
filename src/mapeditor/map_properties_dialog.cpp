/*
 * Builds the map properties dialog from the current map's header, lays its fields out in a grid
 * and, on Ok, reads every field back into a copy of that header. readHeader starts from original_,
 * so any header field without a widget keeps its stored value. Typed numbers go through ReadField
 * and lists through Chosen. ok either shows the first refusal in an application-modal box and
 * leaves the dialog open, or passes the new header to store_ and accepts. NpcChoices and
 * ShopChoices build lists whose row index equals the NPC or shop number, so row 0 is the "none"
 * entry.
 */
#include "map_properties_dialog.h"
#include "data/latin1.h"
#include "editor_style.h"
#include "editor_texts.h"
#include "net/numeric.h"
#include "net/text_check.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>

namespace halvora {

namespace t = editor_text;

namespace {

// Minimum width of each list box in characters; the boxes are sized by this number and not by
// their entries.
constexpr int ListChars = 24;

// A text box showing the stored number, with the given name as its object name.
QLineEdit* NumberBox(QWidget* parent, const char* name, int value) {
    auto* box = new QLineEdit(QString::number(value), parent);
    box->setObjectName(Latin1(name));
    return box;
}

QComboBox* ListBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Sizing by the longest of a thousand entries costs more than the whole fill.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(ListChars);
    box->setMaxVisibleItems(20);
    // Rows of one height: the popup measures one row instead of a thousand.
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setUniformItemSizes(true);
    return box;
}

// Parses the box's Latin-1 text with ReadNumber and narrows it with `narrow`; on success it writes
// `out` and returns true. On failure `out` keeps its value, and only the first failing field
// writes its message, because refusal is filled only while it is empty. lowest and highest are
// used only in that message.
template <typename T>
bool ReadField(const QLineEdit* box, const char* caption, std::optional<T> (*narrow)(double),
               T lowest, T highest, T& out, QString* refusal) {
    const auto v = narrow(ReadNumber(box->text().toLatin1()));
    if (v) {
        out = *v;
        return true;
    }
    if (refusal && refusal->isEmpty())
        *refusal = QStringLiteral("%1 must be a number from %2 to %3.")
                       .arg(Latin1(caption))
                       .arg(lowest)
                       .arg(highest);
    return false;
}

// Keeps the stored value when a list shows no entry for it (a number outside the list).
template <typename T> T Chosen(const QComboBox* box, T stored) {
    // currentIndex is -1 when no entry is chosen, and then the stored value comes back; otherwise
    // the row index is the value, because row n of each list stands for value n.
    return box->currentIndex() >= 0 ? static_cast<T>(box->currentIndex()) : stored;
}

} // namespace

// Row 0 is the "no NPC" text and row n is NPC n, so a chosen row index is the NPC number itself.
QStringList NpcChoices(const ClientState& state) {
    QStringList rows;
    rows.reserve(NpcCapacity + 1);
    rows << Latin1(t::NoNpc);
    for (int n = 1; n <= NpcCapacity; ++n)
        rows << QString::number(n) + QLatin1String(": ") + state.NpcTable[n].Name.trimmed();
    return rows;
}

QStringList ShopChoices(const ClientState& state) {
    QStringList rows;
    rows.reserve(ShopCapacity + 1);
    rows << Latin1(t::NoShop);
    for (int n = 1; n <= ShopCapacity; ++n)
        rows << QString::number(n) + QLatin1String(": ") + state.ShopTable[n].Name.trimmed();
    return rows;
}

// original_ is the header of state.CurrentMap at the time the dialog is built. Because of
// WA_DeleteOnClose, the dialog deletes itself once it is closed, so no pointer to it may be kept
// after that.
MapPropertiesDialog::MapPropertiesDialog(const ClientState& state, StoreFn store, QWidget* parent)
    : QDialog(parent), original_(HeaderOf(state.CurrentMap)), store_(std::move(store)) {
    setObjectName(QStringLiteral("frmMapProperties"));
    setWindowTitle(Latin1(t::MapPropertiesCaption));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(Latin1(EditorDialogStyle) + Latin1(EditorBarStyle));
    const MapHeader& h = original_;

    name_ = new QLineEdit(h.Name, this);
    name_->setObjectName(QStringLiteral("txtName"));
    // The name cannot be typed longer than the Name20 field holds.
    name_->setMaxLength(Name20::capacity);
    up_ = NumberBox(this, "txtUp", h.Up);
    down_ = NumberBox(this, "txtDown", h.Down);
    left_ = NumberBox(this, "txtLeft", h.Left);
    right_ = NumberBox(this, "txtRight", h.Right);
    moral_ = new QComboBox(this);
    moral_->setObjectName(QStringLiteral("cmbMoral"));
    for (const char* m : t::MoralNames)
        moral_->addItem(Latin1(m));
    // A Moral beyond the listed names shows no entry, and Chosen then keeps the stored number on
    // Ok.
    moral_->setCurrentIndex(h.Moral < moral_->count() ? h.Moral : -1);
    bootMap_ = NumberBox(this, "txtBootMap", h.BootMap);
    bootX_ = NumberBox(this, "txtBootX", h.BootX);
    bootY_ = NumberBox(this, "txtBootY", h.BootY);
    music_ = new QScrollBar(Qt::Horizontal, this);
    music_->setObjectName(QStringLiteral("scrlMusic"));
    music_->setRange(0, 255);
    auto* musicLabel = new QLabel(this);
    musicLabel->setObjectName(QStringLiteral("lblMusic"));
    musicLabel->setMinimumWidth(30);
    // The label follows the bar from here on. setValue emits valueChanged only when the value
    // changes from the bar's starting 0, so a Music of 0 would leave the label blank; the label is
    // therefore also set directly below.
    connect(music_, &QScrollBar::valueChanged, musicLabel,
            [musicLabel](int v) { musicLabel->setText(QString::number(v)); });
    music_->setValue(h.Music);
    musicLabel->setText(QString::number(h.Music));

    shop_ = ListBox(this, QStringLiteral("cmbShop"));
    shop_->addItems(ShopChoices(state));
    // The shop number is used directly as the row index.
    shop_->setCurrentIndex(h.Shop);

    // Shared by every NPC box, so the NpcCapacity + 1 rows are built once and not once per box.
    npcModel_ = new QStringListModel(NpcChoices(state), this);
    for (int i = 0; i < MapNpcCapacity; ++i) {
        QComboBox* box = ListBox(this, QStringLiteral("cmbNpc%1").arg(i));
        box->setModel(npcModel_);
        const int n = h.Npcs[static_cast<std::size_t>(i)];
        // Numbers outside 0..NpcCapacity show no entry, and Chosen keeps them unchanged on Ok.
        box->setCurrentIndex(n >= 0 && n <= NpcCapacity ? n : -1);
        npcs_[static_cast<std::size_t>(i)] = box;
    }
    inside_ = new QCheckBox(Latin1(t::InsideCaption), this);
    inside_->setObjectName(QStringLiteral("chkInside"));
    inside_->setChecked(h.Inside != 0);

    // Labels go in column 0 and fields span columns 1 to 3. row is captured by reference and
    // advanced both by the two helpers and by the explicit row++ below, so the order of these
    // calls is the order of the rows.
    auto* g = new QGridLayout;
    int row = 0;
    const auto pair = [&](const char* a, QWidget* wa, const char* b, QWidget* wb) {
        g->addWidget(new QLabel(Latin1(a), this), row, 0);
        g->addWidget(wa, row, 1);
        g->addWidget(new QLabel(Latin1(b), this), row, 2);
        g->addWidget(wb, row, 3);
        ++row;
    };
    const auto wide = [&](const char* a, QWidget* w) {
        g->addWidget(new QLabel(Latin1(a), this), row, 0);
        g->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    wide(t::NameField, name_);
    pair(t::UpField, up_, t::DownField, down_);
    pair(t::LeftField, left_, t::RightField, right_);
    wide(t::MoralField, moral_);
    auto* boot = new QHBoxLayout;
    boot->addWidget(bootMap_);
    boot->addWidget(new QLabel(Latin1(t::BootXField), this));
    boot->addWidget(bootX_);
    boot->addWidget(new QLabel(Latin1(t::BootYField), this));
    boot->addWidget(bootY_);
    g->addWidget(new QLabel(Latin1(t::BootMapField), this), row, 0);
    g->addLayout(boot, row++, 1, 1, 3);
    auto* music = new QHBoxLayout;
    music->addWidget(music_, 1);
    music->addWidget(musicLabel);
    g->addWidget(new QLabel(Latin1(t::MusicField), this), row, 0);
    g->addLayout(music, row++, 1, 1, 3);
    wide(t::ShopField, shop_);
    // The NPC label sits top-aligned in the first NPC row only, while each NPC box takes a row of
    // its own.
    g->addWidget(new QLabel(Latin1(t::NpcsCaption), this), row, 0, Qt::AlignTop);
    for (QComboBox* box : npcs_)
        g->addWidget(box, row++, 1, 1, 3);
    g->addWidget(inside_, row++, 1, 1, 3);

    auto* okButton = new QPushButton(Latin1(t::Ok), this);
    okButton->setObjectName(QStringLiteral("cmdOk"));
    okButton->setDefault(true);
    auto* cancel = new QPushButton(Latin1(t::Cancel), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(okButton, &QPushButton::clicked, this, &MapPropertiesDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addSpacing(8);
    v->addLayout(buttons);
}

// The name is checked first, so its message wins. All seven numbers are still read after a
// failure, because &= does not short-circuit, but only the first refusal text is kept.
std::optional<MapHeader> MapPropertiesDialog::readHeader(QString* refusal) const {
    MapHeader h = original_;
    h.Name = name_->text();
    bool fine = true;
    if (!CanTravel(h.Name)) {
        fine = false;
        if (refusal)
            *refusal = CannotTravelMessage();
    }
    // These bounds only fill the refusal message; the real range check is done by NarrowI16 and
    // NarrowU8Field.
    const std::int16_t lo16 = -32768, hi16 = 32767;
    const std::uint8_t lo8 = 0, hi8 = 255;
    fine &= ReadField(up_, t::UpField, NarrowI16, lo16, hi16, h.Up, refusal);
    fine &= ReadField(down_, t::DownField, NarrowI16, lo16, hi16, h.Down, refusal);
    fine &= ReadField(left_, t::LeftField, NarrowI16, lo16, hi16, h.Left, refusal);
    fine &= ReadField(right_, t::RightField, NarrowI16, lo16, hi16, h.Right, refusal);
    fine &= ReadField(bootMap_, t::BootMapField, NarrowI16, lo16, hi16, h.BootMap, refusal);
    fine &= ReadField(bootX_, t::BootXField, NarrowU8Field, lo8, hi8, h.BootX, refusal);
    fine &= ReadField(bootY_, t::BootYField, NarrowU8Field, lo8, hi8, h.BootY, refusal);
    // Lists, the bar and the checkbox cannot hold input that fails to parse, so they are read only
    // once the typed numbers have passed.
    if (!fine)
        return std::nullopt;
    h.Moral = Chosen(moral_, h.Moral);
    // The bar's range is 0..255, so the value always fits the byte.
    h.Music = static_cast<std::uint8_t>(music_->value());
    h.Shop = Chosen(shop_, h.Shop);
    h.Inside = inside_->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < npcs_.size(); ++i)
        h.Npcs[i] = Chosen(npcs_[i], h.Npcs[i]);
    return h;
}

void MapPropertiesDialog::ok() {
    QString refusal;
    const auto header = readHeader(&refusal);
    if (!header) {
        // show() returns at once, so ok returns with the dialog still open and its fields
        // unchanged for correcting; the box deletes itself when closed.
        auto* box = new QMessageBox(QMessageBox::NoIcon, Latin1(t::BoxTitle), refusal,
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("propertiesRefusal"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        return;
    }
    // With no store_ set, Ok only closes the dialog.
    if (store_)
        store_(*header);
    accept();
}

} // namespace halvora
