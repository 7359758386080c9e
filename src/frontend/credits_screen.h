#pragma once
// frmCredits: who made the game, and that it is free.
#include "screen.h"

namespace halvora {

class CreditsScreen : public Screen {
    Q_OBJECT
public:
    explicit CreditsScreen(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace halvora
