#include "admin_panel.h"
#include "panel_texts.h"
#include "panel_widgets.h"
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

namespace {

constexpr int ButtonColumns = 2;
constexpr int FieldWidth = 110;

struct AdminBox {
    const char* name;
    const char* hint; // the starting text, sent as it is when left alone
};
constexpr std::array<AdminBox, 4> Boxes = {{{"txtPlayer", "Player"},
                                            {"txtMap", "Map"},
                                            {"txtSprite", "Sprite"},
                                            {"txtAccess", "Access #"}}};

// Room for the bold caption and the padding, whatever the button has measured before its style
// was applied.
int CaptionWidth(const QPushButton* b) {
    QFont bold = b->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(b->text()) + 22;
}

// Enter or Esc in a box hands the keyboard back to the game.
class ReturnToGame : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                static_cast<QWidget*>(o)->clearFocus();
                if (QWidget* w = static_cast<QWidget*>(o)->window())
                    w->setFocus();
                return true;
            }
        }
        return false;
    }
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

    auto* filter = new ReturnToGame(this);
    auto* boxes = new QGridLayout;
    std::array<QLineEdit*, 4> edits{};
    for (std::size_t i = 0; i < Boxes.size(); ++i) {
        edits[i] = new QLineEdit(QString::fromLatin1(Boxes[i].hint), this);
        edits[i]->setObjectName(QLatin1String(Boxes[i].name));
        edits[i]->setMinimumWidth(FieldWidth);
        edits[i]->setFocusPolicy(Qt::ClickFocus); // Tab stays a key of the game
        edits[i]->installEventFilter(filter);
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

AdminFields AdminPanel::fields() const {
    return {player_->text(), map_->text(), sprite_->text(), access_->text()};
}

} // namespace halvora
