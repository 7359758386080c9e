#include "admin_panel.h"
#include "panel_texts.h"
#include "panel_widgets.h"
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace halvora {

namespace {

constexpr int ButtonColumns = 2;
constexpr int FieldWidth = 110;

struct AdminBox {
    const char* name;
    std::string_view hint;
};
constexpr std::array<AdminBox, 4> Boxes = {{{"txtPlayer", panel_text::PlayerHint},
                                            {"txtMap", panel_text::MapHint},
                                            {"txtSprite", panel_text::SpriteHint},
                                            {"txtAccess", panel_text::AccessHint}}};

// Room for the bold caption and the padding, whatever the button has measured before its style
// was applied.
int CaptionWidth(const QPushButton* b) {
    QFont bold = b->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(b->text()) + 22;
}

// The keyboard goes back to the play screen.
void ReturnToGame(QWidget* box) {
    box->clearFocus();
    if (QWidget* w = box->window())
        w->setFocus();
}

// A box that starts with its hint: clicked while it still holds the hint, all of it is
// selected, so typing replaces it. Enter or Esc hands the keyboard back to the game.
class HintBox : public QLineEdit {
public:
    HintBox(const QString& hint, QWidget* parent) : QLineEdit(hint, parent), hint_(hint) {}

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        selectOnPress_ = e->reason() == Qt::MouseFocusReason && text() == hint_;
        if (text() == hint_)
            selectAll();
    }
    void focusOutEvent(QFocusEvent* e) override {
        selectOnPress_ = false;
        QLineEdit::focusOutEvent(e);
    }
    // The press that gave the keyboard would put the cursor where it landed.
    void mousePressEvent(QMouseEvent* e) override {
        QLineEdit::mousePressEvent(e);
        if (std::exchange(selectOnPress_, false))
            selectAll();
    }
    void keyPressEvent(QKeyEvent* e) override {
        selectOnPress_ = false;
        const int key = e->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            ReturnToGame(this);
        } else if (key == Qt::Key_F1) {
            // The panel's own key: the game has the keyboard again and hides the panel.
            QWidget* game = window();
            ReturnToGame(this);
            QCoreApplication::sendEvent(game, e);
        } else {
            QLineEdit::keyPressEvent(e);
        }
    }

private:
    const QString hint_;
    bool selectOnPress_ = false;
};

} // namespace

AdminPanel::AdminPanel(const ClientState& state, PanelSend send, PanelChat chat, QWidget* parent)
    : QFrame(parent), state_(state), send_(std::move(send)), chat_(std::move(chat)) {
    MakeGamePanel(this, "picAdmin");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(4);
    v->addWidget(PanelLabel(this, "Label17", Caption(panel_text::AdminTitle), "title"), 0,
                 Qt::AlignHCenter);

    auto* boxes = new QGridLayout;
    std::array<QLineEdit*, 4> edits{};
    for (std::size_t i = 0; i < Boxes.size(); ++i) {
        edits[i] = new HintBox(Caption(Boxes[i].hint), this);
        edits[i]->setObjectName(QLatin1String(Boxes[i].name));
        edits[i]->setMinimumWidth(FieldWidth);
        edits[i]->setFocusPolicy(Qt::ClickFocus); // Tab stays a key of the game
        boxes->addWidget(edits[i], static_cast<int>(i) / 2, static_cast<int>(i) % 2);
    }
    player_ = edits[0];
    map_ = edits[1];
    sprite_ = edits[2];
    access_ = edits[3];
    v->addLayout(boxes);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(3);
    int index = 0;
    for (const AdminButton& b : AdminButtons()) {
        auto* button = PanelButton(this, b.name, QString::fromLatin1(b.caption));
        button->setMinimumWidth(CaptionWidth(button));
        connect(button, &QPushButton::clicked, this, [this, &b] {
            RunAdminButton(b, state_.GetPlayerAccess(state_.LocalPlayer), fields(), send_, chat_);
        });
        buttons->addWidget(button, index / ButtonColumns, index % ButtonColumns);
        ++index;
    }
    auto* close = PanelButton(this, "btnclose", Caption(panel_text::Close));
    close->setMinimumWidth(CaptionWidth(close));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(close, index / ButtonColumns, index % ButtonColumns);
    v->addLayout(buttons);
}

void AdminPanel::toggle() {
    setVisible(isHidden());
    if (isVisible())
        raise();
}

// Typed letters must not go on into a box nobody sees, nor keys of the game stop at it.
void AdminPanel::hideEvent(QHideEvent* e) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus))
        ReturnToGame(focus);
    QFrame::hideEvent(e);
}

AdminFields AdminPanel::fields() const {
    return {player_->text(), map_->text(), sprite_->text(), access_->text()};
}

} // namespace halvora
