#pragma once
// frmMapProperties: the header fields of the current map. Ok hands the new header to the
// editor as one step; numbers that do not fit their field are refused and the dialog stays.
#include "map_edit.h"
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QStringListModel;

namespace halvora {

// "No NPC", then "n: name" for NPC 1..1000; "No Shop", then "n: name" for shop 1..255.
QStringList NpcChoices(const ClientState& state);
QStringList ShopChoices(const ClientState& state);

class MapPropertiesDialog final : public QDialog {
    Q_OBJECT
public:
    using StoreFn = std::function<void(const MapHeader&)>;
    MapPropertiesDialog(const ClientState& state, StoreFn store, QWidget* parent = nullptr);

    // The header as typed, or the first refusal's text.
    std::optional<MapHeader> readHeader(QString* refusal) const;

private:
    void ok();

    MapHeader original_;
    StoreFn store_;
    QLineEdit* name_;
    QLineEdit* up_;
    QLineEdit* down_;
    QLineEdit* left_;
    QLineEdit* right_;
    QComboBox* moral_;
    QLineEdit* bootMap_;
    QLineEdit* bootX_;
    QLineEdit* bootY_;
    QScrollBar* music_;
    QComboBox* shop_;
    std::array<QComboBox*, MapNpcCapacity> npcs_{};
    QCheckBox* inside_;
    QStringListModel* npcModel_; // one list for all five boxes
};

} // namespace halvora
