#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/hero.h"
#include "ui/heroes/hero_store_card.h"
#include "ui/heroes/hero_store_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;

#include <optional>
#include <vector>

namespace kestrova {

class AppServices;
class DefaultAlertDialog;
class StackRouter;
class VantorAuraElevatedButton;

// The hero store: a banner leading to the coin packs, then every hero the back end sells as a card.
// A hero is bought in its dialog with coins or gems; the back end alone decides whether the player
// can pay. After a purchase the header shows the new balances and the list is read again. A view
// over its HeroStoreState.
class StoreScreen : public QWidget {
    Q_OBJECT
public:
    StoreScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~StoreScreen() override;

    HeroStoreState& state() const { return *_state; }
    const std::vector<Hero>& heroes() const { return _state->heroes(); }
    const std::optional<Account>& account() const { return _state->account(); }
    bool isBuying() const { return _state->isBuying(); }
    const QList<Hero>& hoveredHeroes() const { return _state->hoveredHeroes(); }
    HeroStoreCard* card(int index) const;
    VantorAuraElevatedButton* bannerButton() const { return _bannerButton; }
    // The open buy dialog and its controls; none while it is closed.
    DefaultAlertDialog* buyDialog() const;
    VantorAuraElevatedButton* coinBuyButton() const;
    VantorAuraElevatedButton* gemBuyButton() const;
    VantorAuraElevatedButton* closeBuyButton() const;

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
    void followBuying();
    void closeBuyModal();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    HeroStoreState* _state;
    QScrollArea* _scroll = nullptr;
    QWidget* _grid = nullptr;
    QList<HeroStoreCard*> _cards;
    VantorAuraElevatedButton* _bannerButton = nullptr;
    QPointer<DefaultAlertDialog> _dialog;
    QPointer<VantorAuraElevatedButton> _coinBuy;
    QPointer<VantorAuraElevatedButton> _gemBuy;
    QPointer<VantorAuraElevatedButton> _closeBuy;
};

}  // namespace kestrova
