#pragma once
// frmNewChar: name, class and sex of a new character, the class's starting statistics and a
// preview of its sprite.
#include "screen.h"
#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace halvora {

class ClientState;

class NewCharScreen : public Screen {
    Q_OBJECT
public:
    // The sprite sheet is loaded once from spriteSheetPath; a missing sheet leaves the preview
    // empty.
    NewCharScreen(const ClientState& state, const QString& spriteSheetPath,
                  QWidget* parent = nullptr);

    // Refills the class list, selects its first line and redraws labels and preview.
    void setClasses(const QStringList& names);

    QString name() const;
    int sex() const;        // 0 male, 1 female
    int classIndex() const; // the selected position, which is the class index
    // The 32 x 32 cell last drawn.
    const QImage& preview() const { return preview_; }

    // The checks of "Add Char" (and of Enter in the name field).
    void confirm();

signals:
    void confirmed();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void classChosen();
    void drawPreview(int cls, bool female);

    const ClientState& state_;
    QImage sheet_;
    QImage preview_;
    QLineEdit* txtName_;
    QComboBox* cmbClass_;
    QRadioButton* optMale_;
    QRadioButton* optFemale_;
    QLabel* picPic_;
    QLabel* stats_[7];
    QTimer* timer1_;
};

} // namespace halvora
