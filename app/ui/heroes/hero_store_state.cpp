#include "ui/heroes/hero_store_state.h"

#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/log.h"
#include "providers/balance_change.h"

#include <QWidget>

#include <exception>

namespace kestrova {

HeroStoreState::HeroStoreState(AppServices& services, QObject* parent)
    : QObject(parent), _services(services), _heroRepository(services.api, context(), true) {}

QObject* HeroStoreState::context() {
    return parent() != nullptr ? parent() : this;
}

void HeroStoreState::start() {
    runDetached(this, fetchHeroes(), QStringLiteral("hero store"));
    runDetached(this, fetchAccount(), QStringLiteral("hero store account"));
}

const std::vector<Hero>& HeroStoreState::heroes() const {
    static const std::vector<Hero> none;
    return _catalogue.value() ? *_catalogue.value() : none;
}

void HeroStoreState::choose(std::optional<Hero> hero) {
    _chosen = std::move(hero);
}

void HeroStoreState::setHovered(const Hero& hero, bool hovered) {
    if (hovered) {
        if (!_hovered.contains(hero))
            _hovered.append(hero);
    } else {
        _hovered.removeAll(hero);
    }
}

QCoro::Task<> HeroStoreState::fetchHeroes() {
    const bool taken = co_await _catalogue.load(_heroRepository.getStoreHeroes());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _catalogue.failure()) {
        if (failure->kind == Failure::Kind::unreadable)
            logLine(QStringLiteral("Hero store: the catalogue could not be read"));
        Q_EMIT catalogueFailed(*failure);
    } else {
        Q_EMIT heroesChanged();
    }
    Q_EMIT heroesLoaded();
}

QCoro::Task<> HeroStoreState::fetchAccount() {
    UserSession* user = _services.user();
    if (user == nullptr || !user->account().id())
        co_return;
    const QPointer<QObject> errorContext = context();
    const bool taken = co_await _account.load(user->refresh(errorContext));
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _account.failure())
        logLine(QStringLiteral("Hero store: the account was not read: ") + failure->text);
    else
        Q_EMIT accountChanged();
}

QCoro::Task<> HeroStoreState::buy(Hero hero, QString currency, QPointer<QWidget> window) {
    if (_buying)
        co_return;
    if (!hero.id()) {
        Q_EMIT purchaseEnded(false);
        throw CustomApiError(QStringLiteral("Herói sem identificador"));
    }
    const Liveness alive = _life.liveness();
    // What the purchase leaves behind does not wait for the store: taken before the await.
    AppServices& services = _services;
    setBuying(true);
    const QString bought = hero.name().value_or(QString()) + QStringLiteral(" comprado com sucesso!");
    QCoro::Task<> purchase = paidThenTold(_heroRepository.buyHero(currency, *hero.id()), services, window, bought);
    std::optional<Failure> failure;
    std::exception_ptr fault;
    try {
        co_await std::move(purchase);
    } catch (...) {
        failure = Failure::of(std::current_exception());
        if (!failure)
            fault = std::current_exception();
    }
    if (!alive) {
        if (fault)
            std::rethrow_exception(fault);
        co_return;
    }
    const bool done = !failure && !fault;
    if (done) {
        if (const UserSession* user = services.user())
            _account.set(user->account());
        Q_EMIT accountChanged();
        runDetached(this, fetchHeroes(), QStringLiteral("hero store"));
    }
    setBuying(false);
    if (failure)
        Q_EMIT purchaseFailed(*failure);
    Q_EMIT purchaseEnded(done);
    if (fault)
        std::rethrow_exception(fault);
}

void HeroStoreState::setBuying(bool buying) {
    if (_buying == buying)
        return;
    _buying = buying;
    Q_EMIT buyingChanged(buying);
}

}  // namespace kestrova
