#pragma once
// frmShopEditor: one shop definition with its eight trade lines. Update writes the selected line
// into the table entry; Ok writes the rest and sends "SAVESHOP"; Cancel puts the entry back as
// it was when the editor opened.
#include "data/records.h"
#include "editor_dialog.h"
#include "forms/shop_form.h"
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace halvora {

class ShopEditor : public EditorDialog {
    Q_OBJECT
public:
    // OpenShopEditor: fills the controls from the table entry.
    explicit ShopEditor(const EditorSetup& setup);

    ShopForm form() const;
    TradeLineForm lineForm() const;
    // The Update button: the four line controls into the selected line.
    void updateLine();
    // SaveShopEditor, the Ok button.
    void SaveShopEditor();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void UpdateTradeLineList();
    void drawLineItems();

    ShopRecord opened_; // the entry as the editor found it, for Cancel
    // The lines Update wrote, as it wrote them (1..8).
    std::array<std::optional<TradeOffer>, TradeLineCount + 1> written_{};
    bool saved_ = false;
    QLineEdit* txtName_;
    QLineEdit* txtJoinSay_;
    QLineEdit* txtLeaveSay_;
    QCheckBox* chkFixesItems_;
    QListWidget* lstTradeItem_;
    QComboBox* cmbItemGive_;
    QLineEdit* txtItemGiveValue_;
    QComboBox* cmbItemGet_;
    QLineEdit* txtItemGetValue_;
    QImage items_;
    QLabel* picItemGive_;
    QLabel* picItemGet_;
};

} // namespace halvora
