/*
 * Builds a hero's buy dialog from plain widgets: the hero's skin beside a column with its coin and
 * gem prices, one buy button per currency, a close button and a heading title, all handed to a
 * DefaultAlertDialog. The caller's StoreBuyActions are moved into the buttons and into the
 * dialog's outside handler, so a buy button calls buy with "coin" or "gem". The returned pointers
 * let the screen enable and disable the buttons while a purchase runs, and give it the dialog to
 * push.
 */
#include "ui/heroes/store_buy_dialog.h"

#include "ui/heroes/hero_store_card.h"
#include "ui/heroes/heroes_style.h"
#include "ui/heroes/store_parts.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/battle_pass/currency_row.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = heroes_style;

// The dialog's price: the shared currency row, or the icon and a dash when the hero has no price there.
QWidget* dialogPrice(const QString& asset, const std::optional<std::int64_t>& price) {
    // Without a price the shared PriceRow draws the dash, in a white 24-point display style beside
    // a 24-pixel icon.
    if (!price) {
        TextStyle dash = vantorAura().displayMedium;
        dash.size = 24;
        dash.color = palette::white;
        return new store_parts::PriceRow(asset, std::nullopt, dash, 24);
    }
    auto* row = new CurrencyRow(asset, *price);
    // Named the way PriceRow names its amount, so either kind of price is found under the same
    // name.
    row->counter()->setObjectName(QStringLiteral("amount"));
    // The counter's minimum width is pinned to the width it needs for this price.
    row->counter()->setMinimumWidth(row->counter()->sizeHint().width());
    return row;
}

VantorAuraElevatedButton* buyButton(const QString& currencyWord, const std::optional<std::int64_t>& price,
                                    const QColor& fill, const QString& icon, std::function<void()> onPressed) {
    VantorAuraElevatedButton::Params params;
    // Two lines: the currency word, then the price as heroPriceText writes it, which also covers a
    // hero without a price in that currency.
    params.child = QStringLiteral("COMPRAR COM\n%1 (%2)").arg(currencyWord, heroPriceText(price));
    params.color = fill;
    params.contrastColor = style::onBuyButton;
    params.fontSize = 18;
    params.icon = ButtonIcon::picture(QPixmap(icon), style::kBuyIcon);
    // The label rests beside the icon; under the pointer it slides left and the icon out.
    params.iconLeft = -6;
    params.iconHoverLeft = 200;
    params.padding = QMargins(8, 4, 8, 4);
    params.size = QSize(178, 64);
    // A maximum equal to the size keeps the layout from stretching the button.
    params.maximumSize = params.size;
    params.onPressed = std::move(onPressed);
    auto* button = new VantorAuraElevatedButton(params);
    return button;
}

}  // namespace

StoreBuyDialog buildStoreBuyDialog(RiveAssetCache& heroes, const Hero& hero, StoreBuyActions does) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The skin is drawn inactive, as a square of side kDialogSkin.
    auto* skin = new StoreSkinRive(heroes, {.artboardName = store_parts::artboardOf(hero), .active = false});
    skin->setObjectName(QStringLiteral("dialogSkin"));
    skin->setFixedSize(style::kDialogSkin, style::kDialogSkin);
    row->addWidget(skin);
    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    // The stretches above and below centre the heading and the prices against the skin's height.
    side->addStretch(1);
    side->addWidget(textLabel(QStringLiteral("Adquirir herói"), style::dialogText()));
    auto* prices = new QHBoxLayout;
    prices->setSpacing(4);
    QWidget* coins = dialogPrice(QStringLiteral("assets/images/coin.png"), hero.priceCoins());
    coins->setObjectName(QStringLiteral("dialogCoinPrice"));
    QWidget* gems = dialogPrice(QStringLiteral("assets/images/gems.png"), hero.priceGems());
    gems->setObjectName(QStringLiteral("dialogGemPrice"));
    prices->addWidget(coins);
    prices->addWidget(textLabel(QStringLiteral("ou"), style::dialogText()));
    prices->addWidget(gems);
    prices->addStretch(1);
    side->addLayout(prices);
    side->addStretch(1);
    // Stretch 1 gives the side column whatever width the skin leaves.
    row->addLayout(side, 1);

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(16);
    StoreBuyDialog made;
    // Moved out once into a local that both buy lambdas copy, so each button calls the same
    // function with its own currency word.
    const std::function<void(const QString&)> buy = std::move(does.buy);
    // Nothing is disabled here; StoreScreen::followBuying enables each buy button by the hero's
    // price and the running purchase once the dialog is built.
    made.coinBuy = buyButton(QStringLiteral("MOEDAS"), hero.priceCoins(), style::coinButton,
                             QStringLiteral(":/assets/images/coins_48.png"), [buy] { buy(QStringLiteral("coin")); });
    made.coinBuy->setObjectName(QStringLiteral("coinBuy"));
    made.gemBuy = buyButton(QStringLiteral("GEMAS"), hero.priceGems(), style::gemButton,
                            QStringLiteral(":/assets/images/gems_48.png"), [buy] { buy(QStringLiteral("gem")); });
    made.gemBuy->setObjectName(QStringLiteral("gemBuy"));
    buttonRow->addWidget(made.coinBuy);
    buttonRow->addWidget(made.gemBuy);
    VantorAuraElevatedButton::Params close;
    close.child = QStringLiteral("FECHAR");
    close.color = style::closeButton;
    close.contrastColor = palette::white;
    close.size = QSize(160, 44);
    // The close button runs the caller's close as given; the screen disables it while a purchase
    // runs.
    close.onPressed = std::move(does.close);
    made.closeBuy = new VantorAuraElevatedButton(close);
    made.closeBuy->setObjectName(QStringLiteral("closeBuy"));

    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(store_parts::headingRow(QStringLiteral("COMPRAR ITEM"), style::dialogText()));

    auto* actions = new QWidget;
    auto* actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(16);
    actionColumn->addWidget(buttons);
    // The close button sits centred under the row of buy buttons.
    actionColumn->addWidget(made.closeBuy, 0, Qt::AlignHCenter);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(24);
    bodyColumn->addWidget(content);
    bodyColumn->addWidget(actions);

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogWidth, 0);
    params.showCloseButton = true;
    params.title = title;
    params.content = body;
    params.padding = style::kDialogPadding;
    // A press outside the frame, or Escape, closes it; not while the purchase runs, as "FECHAR".
    params.onOutside = std::move(does.outside);
    // made is returned with all four pointers set.
    made.dialog = new DefaultAlertDialog(std::move(params));
    made.dialog->setObjectName(QStringLiteral("buyHeroDialog"));
    return made;
}

}  // namespace kestrova
