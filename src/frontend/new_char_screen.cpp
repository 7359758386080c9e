/*
 * Builds the character-creation screen: a name field, a class list, sex buttons, a scaled sprite
 * preview and seven statistic labels filled from the chosen class's record in the shared
 * ClientState. A change of class or sex redraws the preview from the sprite sheet loaded once in
 * the constructor. setClasses refills the list with its signals blocked, then updates labels and
 * preview in one call. confirm checks only the name; whoever listens to confirmed reads name(),
 * sex() and classIndex().
 */
#include "new_char_screen.h"
#include "account_screen.h"
#include "data/client_state.h"
#include "data/constants.h"
#include "data/fixed_text.h"
#include "menu_texts.h"
#include "style.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace halvora {

namespace {
// The walking frame facing down is the fifth cell of a sprite row.
constexpr int PreviewColumnX = 128;
// Each sheet pixel becomes a 2 x 2 block; the label is 4 pixels larger to leave room for its
// 2-pixel stylesheet border on each side.
constexpr int PreviewScale = 2;

// Object name, caption and a reader for one statistic of a ClassRecord.
struct StatLabel {
    const char* name;
    const char* caption;
    std::int32_t (*value)(const ClassRecord&);
};
// Seven rows, the same count as stats_ and the loops that fill it. The brace conversions of Str,
// Def, Speed and Magi fail to compile if a field cannot widen to int32 without loss.
const StatLabel kStats[7] = {
    {"lblHP", "HP", [](const ClassRecord& c) { return c.HP; }},
    {"lblMP", "MP", [](const ClassRecord& c) { return c.MP; }},
    {"lblSP", "SP", [](const ClassRecord& c) { return c.SP; }},
    {"lblSTR", "STR", [](const ClassRecord& c) { return std::int32_t{c.Str}; }},
    {"lblDEF", "DEF", [](const ClassRecord& c) { return std::int32_t{c.Def}; }},
    {"lblSPEED", "SPEED", [](const ClassRecord& c) { return std::int32_t{c.Speed}; }},
    {"lblMAGI", "MAGI", [](const ClassRecord& c) { return std::int32_t{c.Magi}; }},
};
} // namespace

NewCharScreen::NewCharScreen(const ClientState& state, const QString& spriteSheetPath,
                             QWidget* parent)
    : Screen("frmNewChar", text::NewCharCaption, parent), state_(state),
      sheet_(QImage(spriteSheetPath).convertToFormat(QImage::Format_RGB32)),
      preview_(TilePixels, TilePixels, QImage::Format_RGB32) {
    // Black until a valid class is drawn.
    preview_.fill(Qt::black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(12);
    layout->addWidget(MakeLabel(text::NewCharCaption, "heading", this), 0, Qt::AlignHCenter);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(12);
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    // Typing stops at NameLength characters.
    txtName_->setMaxLength(NameLength);
    cmbClass_ = new QComboBox(this);
    cmbClass_->setObjectName(QStringLiteral("cmbClass"));
    optMale_ = new QRadioButton(text::Male, this);
    optMale_->setObjectName(QStringLiteral("optMale"));
    // Male is checked at the start, so sex() returns 0 until Female is chosen.
    optMale_->setChecked(true);
    optFemale_ = new QRadioButton(text::Female, this);
    optFemale_->setObjectName(QStringLiteral("optFemale"));
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(optMale_);
    sexRow->addWidget(optFemale_);
    sexRow->addStretch();
    top->addWidget(MakeLabel(text::NameLabel, "field", this), 0, 0);
    top->addWidget(txtName_, 0, 1);
    top->addWidget(MakeLabel(text::ClassLabel, "field", this), 1, 0);
    top->addWidget(cmbClass_, 1, 1);
    top->addWidget(MakeLabel(text::SexLabel, "field", this), 2, 0);
    top->addLayout(sexRow, 2, 1);
    picPic_ = new QLabel(this);
    picPic_->setObjectName(QStringLiteral("picPic"));
    picPic_->setFixedSize(TilePixels * PreviewScale + 4, TilePixels * PreviewScale + 4);
    picPic_->setAlignment(Qt::AlignCenter);
    top->addWidget(picPic_, 0, 2, 3, 1, Qt::AlignCenter);
    layout->addLayout(top);

    auto* stats = new QGridLayout;
    stats->setHorizontalSpacing(10);
    for (int i = 0; i < 7; ++i) {
        stats_[i] = MakeLabel(QStringLiteral("0"), "stat", this);
        stats_[i]->setObjectName(QLatin1String(kStats[i].name));
        // Four statistics on the first row, three on the second; for example i = 5 (SPEED) gives
        // row 1 and column 2, with its value in column 3.
        const int row = i / 4, col = (i % 4) * 2;
        stats->addWidget(MakeLabel(QLatin1String(kStats[i].caption), "field", this), row, col);
        stats->addWidget(stats_[i], row, col + 1);
    }
    layout->addLayout(stats);

    auto* buttons = new QHBoxLayout;
    auto* addButton = MakeButton("picAddChar", text::AddChar, this);
    auto* cancelButton = MakeButton("picCancel", text::Cancel, this);
    buttons->addWidget(addButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // classChosen reads the current index itself, so the index this signal sends is ignored.
    connect(cmbClass_, &QComboBox::currentIndexChanged, this, &NewCharScreen::classChosen);
    // A change of sex toggles both buttons; only the one turning on redraws, so each change draws
    // once.
    connect(optMale_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            drawPreview(cmbClass_->currentIndex(), false);
    });
    connect(optFemale_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            drawPreview(cmbClass_->currentIndex(), true);
    });
    connect(txtName_, &QLineEdit::returnPressed, this, &NewCharScreen::confirm);
    connect(addButton, &QPushButton::clicked, this, &NewCharScreen::confirm);
    // Cancel emits the same cancelled() as Esc or the window frame.
    connect(cancelButton, &QPushButton::clicked, this, &Screen::cancelled);

    // Timer1: the first preview, once, shortly after the screen is created.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setInterval(50);
    // Always draws class 0 as male, whatever is selected; if ClassTable is still empty, it only
    // redisplays the current preview_.
    connect(timer1_, &QTimer::timeout, this, [this] { drawPreview(0, false); });
    timer1_->start();

    // -1 is never a valid class, so this call just displays the black preview_ right away.
    drawPreview(-1, false);
    fixSize();
}

void NewCharScreen::setClasses(const QStringList& names) {
    {
        // Without the blocker, clear, addItems and setCurrentIndex would each run classChosen; the
        // one explicit call follows once the blocker's scope ends.
        const QSignalBlocker block(cmbClass_);
        cmbClass_->clear();
        cmbClass_->addItems(names);
        cmbClass_->setCurrentIndex(0);
    }
    classChosen();
}

QString NewCharScreen::name() const {
    return txtName_->text();
}
int NewCharScreen::sex() const {
    return optMale_->isChecked() ? 0 : 1;
}
int NewCharScreen::classIndex() const {
    return cmbClass_->currentIndex();
}

void NewCharScreen::classChosen() {
    const int c = cmbClass_->currentIndex();
    // The list is empty (-1), or it has more lines than ClassTable; in both cases the labels and
    // preview keep their earlier contents.
    if (c < 0 || c >= static_cast<int>(state_.ClassTable.size()))
        return;
    const ClassRecord& cls = state_.ClassTable[static_cast<std::size_t>(c)];
    for (int i = 0; i < 7; ++i)
        stats_[i]->setText(QString::number(kStats[i].value(cls)));
    drawPreview(c, optFemale_->isChecked());
}

void NewCharScreen::drawPreview(int cls, bool female) {
    if (cls >= 0 && cls < static_cast<int>(state_.ClassTable.size()) && !sheet_.isNull()) {
        const ClassRecord& c = state_.ClassTable[static_cast<std::size_t>(cls)];
        const int sprite = female ? c.FemaleSprite : c.MaleSprite;
        // The column is fixed and the row is the sprite index; for example, with 32-pixel tiles
        // sprite 3 is the cell at x 128, y 96.
        preview_ = sheet_.copy(PreviewColumnX, sprite * TilePixels, TilePixels, TilePixels);
    }
    // For an invalid class or a missing sheet, the previous preview_ is shown again.
    // FastTransformation copies pixels without smoothing, so the enlarged sprite keeps hard edges.
    picPic_->setPixmap(
        QPixmap::fromImage(preview_.scaled(TilePixels * PreviewScale, TilePixels * PreviewScale,
                                           Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void NewCharScreen::confirm() {
    // A name that is empty, or only blanks, is ignored without any message.
    const QString name = TrimBlanks(txtName_->text());
    if (name.isEmpty())
        return;
    if (!IsPlainAsciiName(name)) {
        // The message does not block, so the field is cleared while the box is still open.
        ShowMessage(this, text::HighAscii);
        txtName_->clear();
        return;
    }
    emit confirmed();
}

void NewCharScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // The name field gets focus every time the screen is shown, not only the first time.
    txtName_->setFocus();
}

} // namespace halvora
