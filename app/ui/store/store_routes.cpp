// The pages of the coin shop: the packs, the cart and the PIX checkout.
#include "app_router.h"
#include "ui/store/checkout_screen.h"
#include "ui/store/coin_purchase_screen.h"
#include "ui/store/shopping_cart_screen.h"

namespace kestrova {

void addStorePages(PageBuilders& pages) {
    pages.add(CoinPurchaseRoute::kName,
              [](const RouteData& data) { return new CoinPurchaseScreen(*data.services, *data.router); });
    pages.add(ShoppingCartRoute::kName,
              [](const RouteData& data) { return new ShoppingCartScreen(*data.services, *data.router); });
    pages.add(CheckoutRoute::kName, [](const RouteData& data) {
        const auto* args = data.argsAs<CheckoutRouteArgs>();
        return new CheckoutScreen(*data.services, *data.router, args != nullptr ? args->orderId : QString());
    });
}

}  // namespace kestrova
