#pragma once
// The shop editor without widgets: its item lists, the rows of the eight trade lines, Update of
// one line and what Ok writes.
#include "data/records.h"
#include "form_common.h"
#include <QString>
#include <QStringList>

namespace halvora {

class ClientState;

// The values of the editor's controls.
struct ShopForm {
    QString name;
    QString joinSay;
    QString leaveSay;
    bool fixesItems = false;
    bool operator==(const ShopForm&) const = default;
};

// The four controls of a trade line.
struct TradeLineForm {
    int giveItem = 0; // cmbItemGive: the item number, 0 "None"
    QString giveValue;
    int getItem = 0; // cmbItemGet
    QString getValue;
};

// "None", then n, ": " and the trimmed name of items 1..1000: position = item number.
QStringList ShopItemRows(const ClientState& state);
// One row per trade line 1..8: "Empty Trade Slot", or "i: 10 Gold for 1 Sword".
QStringList TradeLineRows(const ClientState& state, const ShopRecord& shop);

ShopForm ShopToForm(const ShopRecord& shop);
// Update: writes line 1..8 of `shop`; a value box the line cannot hold refuses it.
FormResult UpdateTradeLine(const TradeLineForm& form, int line, ShopRecord& shop);
// Ok: name, the two texts and the repair flag; the trade lines are already in the record.
FormResult FormToShop(const ShopForm& form, ShopRecord& shop);

} // namespace halvora
