#pragma once
// The admin panel `picAdmin`: four text boxes and the staff buttons, each checked against the
// local player's access level before its request goes out.
#include "data/client_state.h"
#include "panel_rules.h"
#include <QFrame>

class QLineEdit;

namespace halvora {

class AdminPanel : public QFrame {
    Q_OBJECT
public:
    AdminPanel(const ClientState& state, PanelSend send, PanelChat chat, QWidget* parent = nullptr);
    void toggle(); // F1 for staff
    AdminFields fields() const;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    const ClientState& state_;
    PanelSend send_;
    PanelChat chat_;
    QLineEdit* player_ = nullptr;
    QLineEdit* map_ = nullptr;
    QLineEdit* sprite_ = nullptr;
    QLineEdit* access_ = nullptr;
};

} // namespace halvora
