#pragma once
// frmChars: the account's three character slots and what to do with them.
#include "screen.h"

class QListWidget;

namespace halvora {

class CharsScreen : public Screen {
    Q_OBJECT
public:
    explicit CharsScreen(QWidget* parent = nullptr);

    // Replaces the lines and selects the first.
    void setLines(const QStringList& lines);
    QStringList lines() const;
    // The selected line plus 1, the slot the server numbers from 1; 0 when none is selected.
    int selectedSlot() const;

signals:
    void useChosen();
    void newChosen();
    void deleteChosen(); // after the user said Yes

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void use();
    void askDelete();

    QListWidget* lstChars_;
};

} // namespace halvora
