#pragma once
// frmMainMenu: the game's title and the six ways on.
#include "screen.h"

class QLabel;

namespace halvora {

class MainMenu : public Screen {
    Q_OBJECT
public:
    explicit MainMenu(QWidget* parent = nullptr);
    // The "GAME_NAME" of config.ini, shown under the game's own title.
    void setGameName(const QString& name);

signals:
    void newAccountChosen();
    void deleteAccountChosen(); // after the user said Yes
    void loginChosen();
    void creditsChosen();
    void ipConfigChosen();
    void quitChosen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* txtTitle_;
};

} // namespace halvora
