#pragma once

#include "models/api/hero.h"

#include <QString>

#include <functional>

namespace kestrova {

class DefaultAlertDialog;
class RiveAssetCache;
class VantorAuraElevatedButton;

// The buy dialog of one hero and the controls its screen follows.
struct StoreBuyDialog {
    DefaultAlertDialog* dialog = nullptr;
    VantorAuraElevatedButton* coinBuy = nullptr;
    VantorAuraElevatedButton* gemBuy = nullptr;
    VantorAuraElevatedButton* closeBuy = nullptr;
};

// What the buy dialog's controls do.
struct StoreBuyActions {
    std::function<void(const QString& currency)> buy;  // "coin" or "gem"
    std::function<void()> close;                       // "FECHAR"
    std::function<void()> outside;                     // a press beside the frame, or Escape
};

// The hero's skin and its two prices, one button per currency and "FECHAR".
StoreBuyDialog buildStoreBuyDialog(RiveAssetCache& heroes, const Hero& hero, StoreBuyActions does);

}  // namespace kestrova
