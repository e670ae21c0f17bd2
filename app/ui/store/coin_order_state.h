#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/gem_pack.h"
#include "models/api/order.h"
#include "models/api/shopping_cart.h"
#include "repo/cart_contents.h"
#include "repo/gem_pack_repo.h"
#include "repo/shopping_cart_repo.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;
class Clock;
class ClockTimer;

// A cart as the pages show it: the back end's cart and its lines read once.
struct CoinCart {
    ShoppingCart cart;
    CartContents contents;
};

// The coin shop without its widgets: the packs for sale, the cart the back end keeps, and the PIX
// order being paid, read again on the clock until it ends. Each page makes one for what it shows;
// its parent, when it has one, is where the HTTP client shows the back end's errors.
class CoinOrderState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{5000};
    static constexpr std::chrono::milliseconds kCountdownInterval{500};

    // How a paid-for order ended.
    enum class Ending { paid, declined, expired };
    Q_ENUM(Ending)

    CoinOrderState(ApiClientFactory& api, SessionManagerService& session, Clock& clock, QObject* parent = nullptr);
    ~CoinOrderState() override;

    // --- the packs and the cart
    const Loadable<std::vector<GemPack>>& packs() const { return _packs; }
    const Loadable<CoinCart>& cart() const { return _cart; }
    // The cart's lines; empty before the first cart.
    const CartContents& contents() const;
    // The packs whose change of the cart runs.
    QSet<qint64> busyPacks() const;
    bool isApplyingCoupon() const { return _coupon->isRunning(); }

    // The packs for sale; a failure is the HTTP client's to tell, the last packs stay.
    QCoro::Task<> loadPacks();
    // The cart as the back end keeps it; a later change of the cart overtakes it.
    QCoro::Task<> loadCart();
    // One unit of `pack` into the cart or out of it; nothing while that pack's change runs.
    QCoro::Task<> changeCart(GemPack pack, bool add);
    // The cart with `code`; nothing is sent while a coupon is under way. A refusal keeps the cart.
    QCoro::Task<> applyCoupon(QString code);
    // Turns the cart into an order: its public id. An order without one is a reply not understood.
    // Left without an answer, the order it may have made is looked for (the cart it emptied, the
    // statement's newest order waiting for payment); a failure is told once its outcome is known.
    QCoro::Task<QString> placeOrder();

    // --- the order being paid
    const QString& orderId() const { return _orderId; }
    const Loadable<Order>& order() const { return _order; }
    // Reads `orderId`, then every kPollInterval while it is pending, and counts down to its
    // expiry; the first final reply ends it, once.
    void watchOrder(QString orderId);
    bool isPolling() const;
    bool isCountingDown() const;
    bool isFinished() const { return _finished; }
    // Until the offer ends, by the clock; none without an expiry.
    std::optional<std::chrono::milliseconds> timeLeft() const;
    // Reads the player's account again for the header; a failure is the HTTP client's to tell and
    // is only logged. Touches nothing of the state after its await: the page may go meanwhile.
    QCoro::Task<> rereadAccount();

Q_SIGNALS:
    void packsChanged();
    // After each change of the cart or of the packs being changed.
    void cartChanged();
    // A cart read with its value (the coupon it carries is the page's to show).
    void cartRead();
    // A cart reply that could not be read: the last cart stays.
    void cartUnreadable(const Failure& failure);
    void couponApplied();
    void couponFailed(const Failure& failure);
    // After each read of the order that ended, taken in or failed.
    void orderRead();
    // The first read of an outage: the polls that follow while it lasts say nothing.
    void orderUnavailable(const Failure& failure);
    void countdownTicked();
    // Once: timers stopped, nothing more is read.
    void ended(Ending ending);

private:
    QObject* context();
    // The action of the pack whose id is `id`, made at its first change.
    Action& packAction(qint64 id);
    QCoro::Task<> readOrder(bool polled);
    void end(Ending ending);
    void poll();

    Lifeline _life{this};
    ApiClientFactory& _api;
    SessionManagerService& _session;
    Clock& _clock;
    GemPackRepository _gemPackRepository;
    ShoppingCartRepository _shoppingCartRepository;
    ShoppingCartRepository _pollRepository;  // shows no failure of its own
    ShoppingCartRepository _orderRepository;  // shows no failure of its own
    Loadable<std::vector<GemPack>> _packs;
    Loadable<CoinCart> _cart;
    QHash<qint64, Action*> _packActions;
    Action* _coupon = new Action(this);
    QString _orderId;
    Loadable<Order> _order;
    bool _finished = false;
    bool _outage = false;  // the last read failed, and that has been told
    std::unique_ptr<ClockTimer> _pollTimer;
    std::unique_ptr<ClockTimer> _countdownTimer;
};

}  // namespace kestrova
