/*
 * Builds the spells and statistics side panels. The spells panel holds a fixed-size list that
 * showSpells fills; Cast or a double click hands the current entry, counted from 1, to CastSpell,
 * and Cancel only hides the panel. The statistics panel is a grid of caption and value labels, one
 * row for each StatNames entry, whose values showStats replaces in the same index order as
 * StatsView. Neither panel takes the keyboard from the play screen.
 */
#include "spells_stats_panels.h"
#include "panel_texts.h"
#include "panel_widgets.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

namespace {

constexpr int SpellListWidth = 200;
constexpr int SpellListHeight = 330;

// The object names of a statistics row's caption label and value label.
struct StatLabels {
    const char* caption;
    const char* value;
};
// In the field order of "picrstats": magic comes before speed.
constexpr std::array<StatLabels, StatsFieldCount> StatNames = {{{"Label9", "lblLEVEL"},
                                                                {"Label10", "lblTNL"},
                                                                {"Label11", "lblSTR"},
                                                                {"Label12", "lblDEF"},
                                                                {"Label13", "lblMAGIC"},
                                                                {"Label14", "lblSPEED"},
                                                                {"Label15", "lblCHIT"},
                                                                {"Label16", "lblCBLOCK"}}};

} // namespace

SpellsPanel::SpellsPanel(ClientState& state, const Clock& clock, PanelSend send, PanelChat chat,
                         QWidget* parent)
    : QFrame(parent), state_(state), clock_(clock), send_(std::move(send)), chat_(std::move(chat)) {
    MakeGamePanel(this, "picPlayerSpells");
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstSpells"));
    list_->setFocusPolicy(Qt::NoFocus); // the arrows keep walking
    // A fixed size keeps the panel, and so the dock, from changing size with the list's contents.
    list_->setFixedSize(SpellListWidth, SpellListHeight);
    auto* castButton = PanelButton(this, "lblCast", Caption(panel_text::Cast));
    auto* cancel = PanelButton(this, "lblSpellsCancel", Caption(panel_text::Cancel));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(castButton);
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 8);
    v->addWidget(PanelLabel(this, "Label5", Caption(panel_text::SpellsTitle), "title"), 0,
                 Qt::AlignHCenter);
    v->addWidget(list_);
    v->addLayout(buttons);

    connect(castButton, &QPushButton::clicked, this, &SpellsPanel::cast);
    // cast ignores the clicked item and uses the list's current row.
    connect(list_, &QListWidget::itemDoubleClicked, this, &SpellsPanel::cast);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void SpellsPanel::showSpells(const QStringList& rows) {
    list_->clear();
    list_->addItems(rows);
    // Selecting the first row lets Cast work at once; an empty list leaves the current row at -1,
    // which cast refuses.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    show();
    raise();
}

void SpellsPanel::cast() {
    const int row = list_->currentRow();
    if (row < 0)
        return; // nothing listed yet: no entry to name
    // CastSpell counts entries from 1: row 0 is entry 1.
    CastSpell(state_, clock_, row + 1, send_, chat_);
}

StatsPanel::StatsPanel(QWidget* parent) : QFrame(parent) {
    MakeGamePanel(this, "picLiveStats");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 6, 10, 10);
    v->addWidget(PanelLabel(this, "Label8", Caption(panel_text::StatisticsTitle), "title"), 0,
                 Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    // Row i pairs the caption StatCaptions[i] in column 0 with value label i in column 1, so
    // StatNames, StatCaptions and the StatsView fields must keep one order.
    for (std::size_t i = 0; i < StatNames.size(); ++i) {
        const int row = static_cast<int>(i);
        grid->addWidget(
            PanelLabel(this, StatNames[i].caption, Caption(panel_text::StatCaptions[i])), row, 0);
        values_[i] = PanelLabel(this, StatNames[i].value, QString(), "value");
        values_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The value starts empty until the first statistics message; the minimum width keeps the
        // column from collapsing meanwhile.
        values_[i]->setMinimumWidth(60);
        grid->addWidget(values_[i], row, 1);
    }
    v->addLayout(grid);
}

void StatsPanel::showStats(const StatsView& stats) {
    // Every value is replaced on each message; none keeps an older value.
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i]->setText(stats[i]);
}

} // namespace halvora
