#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/hero.h"
#include "repo/account_repo.h"
#include "repo/hero_repo.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QGraphicsEffect;

namespace kestrova {

class AnimatedValue;
class AppServices;
class DefaultAlertDialog;
class RiveAssetCache;
class StackRouter;
class StoreSkinRive;
class VantorAuraElevatedButton;

// The card colour of a rarity; none for a rarity the store does not know.
std::optional<QColor> heroRarityColour(const std::optional<QString>& rarity);
// A price as the store writes it: the number, or a dash when the hero has none in that currency.
QString heroPriceText(const std::optional<std::int64_t>& price);

// One hero on sale: its rarity's colour, its still skin fading towards the bottom, its name, its two
// prices and the button that opens its buy dialog (disabled once owned). Under the pointer the
// card grows its skin and comes to full opacity.
class HeroStoreCard : public QWidget {
    Q_OBJECT
public:
    HeroStoreCard(RiveAssetCache& heroes, Hero hero, bool hovered, std::function<void()> onBuy,
                  std::function<void(bool)> onHover, QWidget* parent = nullptr);

    const Hero& hero() const { return _hero; }
    StoreSkinRive* skin() const { return _skin; }
    VantorAuraElevatedButton* button() const { return _button; }
    qreal cardOpacity() const;
    // Where the skin is drawn, in the card's coordinates.
    QRect skinBox() const;
    // Ends the hover animation at once (tests, pictures).
    void finishAnimation();
    // How many pictures of itself the card has taken to draw itself faded.
    int fadedPictures() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // What its picture depends on while it rests faded; none while it cannot be kept.
    std::optional<size_t> look() const;

    Hero _hero;
    std::function<void(bool)> _onHover;
    AnimatedValue* _hover;
    QGraphicsEffect* _fade;
    StoreSkinRive* _skin;
    QWidget* _info;
    QWidget* _frame;
    VantorAuraElevatedButton* _button;
};

// The hero store: a banner leading to the coin packs, then every hero the back end sells as a card.
// A hero is bought in its dialog with coins or gems; the back end alone decides whether the player
// can pay. After a purchase the header shows the new balances and the list is read again.
class StoreScreen : public QWidget {
    Q_OBJECT
public:
    StoreScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~StoreScreen() override;

    const std::vector<Hero>& heroes() const { return _heroes; }
    const std::optional<Account>& account() const { return _account; }
    bool isBuying() const { return _buying; }
    const QList<Hero>& hoveredHeroes() const { return _hovered; }
    HeroStoreCard* card(int index) const;
    VantorAuraElevatedButton* bannerButton() const { return _bannerButton; }
    // The open buy dialog and its controls; none while it is closed.
    DefaultAlertDialog* buyDialog() const;
    VantorAuraElevatedButton* coinBuyButton() const;
    VantorAuraElevatedButton* gemBuyButton() const;
    VantorAuraElevatedButton* closeBuyButton() const;

    QCoro::Task<> fetchHeroes();
    QCoro::Task<> fetchAccount();
    // Completes when the dialog closes.
    QCoro::Task<> openBuyModal(Hero hero);
    // `currency` is "coin" or "gem".
    QCoro::Task<> onBuyHero(Hero hero, QString currency);

Q_SIGNALS:
    // After each read of the catalogue, whatever its outcome.
    void heroesLoaded();
    void buyingChanged(bool buying);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layoutCards();
    void setBuying(bool buying);
    void followBuying();
    void closeBuyModal();
    void onHover(const Hero& hero, bool hovered);

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    HeroRepository _heroRepository;
    std::vector<Hero> _heroes;
    std::optional<Account> _account;
    QList<Hero> _hovered;
    bool _buying = false;
    QWidget* _grid = nullptr;
    QList<HeroStoreCard*> _cards;
    VantorAuraElevatedButton* _bannerButton = nullptr;
    QPointer<DefaultAlertDialog> _dialog;
    QPointer<VantorAuraElevatedButton> _coinBuy;
    QPointer<VantorAuraElevatedButton> _gemBuy;
    QPointer<VantorAuraElevatedButton> _closeBuy;
    std::optional<Hero> _dialogHero;
};

}  // namespace kestrova
