#pragma once

#include "core/lifeline.h"
#include "models/api/gem_pack.h"
#include "models/api/shopping_cart.h"
#include "repo/cart_contents.h"
#include "repo/gem_pack_repo.h"
#include "repo/shopping_cart_repo.h"

#include <QSet>
#include <QWidget>

#include <vector>

class QGridLayout;

namespace kestrova {

class AppServices;
class StackRouter;
class VantorAuraElevatedButton;

// The coin packs for sale as a grid of cards, each with the controls that put it into the cart
// (kept by the back end) or take it out; "CONTINUAR" opens the cart once it holds a pack. Each
// change shows the cart its reply returns. A pack's controls are disabled while its request runs.
class CoinPurchaseScreen : public QWidget {
    Q_OBJECT
public:
    CoinPurchaseScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    const std::vector<GemPack>& packs() const { return _packs; }
    const CartContents& contents() const { return _contents; }
    // The card of the pack at that place of the grid.
    QWidget* packCard(int index) const;
    VantorAuraElevatedButton* continueButton() const { return _continue; }

Q_SIGNALS:
    // After each change of packs or cart on screen.
    void updated();

private:
    QCoro::Task<> fetchGemPacks();
    QCoro::Task<> fetchShoppingCart();
    QCoro::Task<> changeCart(GemPack pack, bool add);
    void onAddItem(const GemPack& pack);
    void onRemoveItem(const GemPack& pack);
    void goToShoppingCart();
    void applyCart(const ShoppingCart& cart);
    void rebuild();
    QWidget* buildStoreItem(const GemPack& pack);
    QWidget* buildAddToCart(const GemPack& pack);

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    GemPackRepository _gemPackRepository;
    ShoppingCartRepository _shoppingCartRepository;
    std::vector<GemPack> _packs;
    ShoppingCart _cart;
    CartContents _contents;
    bool _cartLoaded = false;
    QSet<qint64> _busyPacks;
    QWidget* _gridHost = nullptr;
    QGridLayout* _grid = nullptr;
    VantorAuraElevatedButton* _continue = nullptr;
};

}  // namespace kestrova
