#pragma once

#include "core/api/loadable.h"
#include "models/api/battle_pass.h"

#include <QString>

#include <functional>

class QWidget;

namespace kestrova {

class DefaultAlertDialog;
class ScreenAction;

struct PurchaseDialogActions {
    std::function<void(const QString&)> onBuy;  // "coin" or "gem"
    std::function<void()> onClose;              // "FECHAR"
    std::function<void()> onOutside;            // a press beside the frame, or Escape
};

// "COMPRAR PASSE DE BATALHA": the rewards' preview, the pass's name, text and prices, and a
// button per currency, which `purchase` shows busy while a purchase runs.
DefaultAlertDialog* buildPurchaseDialog(const BattlePass& pass, ScreenAction& purchase,
                                        const PurchaseDialogActions& actions);

// The toast of a failed purchase of `currency`, over `anchor` (the dialog while it is open).
void tellPurchaseFailure(QWidget* anchor, const Failure& failure, const QString& currency);

}  // namespace kestrova
