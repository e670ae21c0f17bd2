/*
 * Holds the store's state behind the pages: the gem packs, the cart with its read contents, and
 * placing an order. It also watches one order until it ends. Each pack has its own Action, and the
 * coupon has one, so overlapping changes of the same kind do not run together. Their busy changes
 * are announced as cartChanged. Watching runs readOrder once, then a poll timer and a countdown
 * timer on the clock. end stops both, sets _finished and emits ended, after which no reply is
 * taken in. Repositories built with the page as context report failures there; the poll and order
 * ones get none.
 */
#include "ui/store/coin_order_state.h"

#include "core/api/action.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/decode_error.h"
#include "core/log.h"
#include "models/api/transaction.h"
#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"

#include <QPointer>

#include <utility>

namespace kestrova {

namespace {

// The status of an order or transaction still awaiting payment; any other order status ends the
// watch.
const QString kPending = QStringLiteral("PENDING");

// The cart a reply gives with its lines read: a line that cannot be read fails the reply.
QCoro::Task<CoinCart> readCart(QCoro::Task<ShoppingCart> call) {
    ShoppingCart cart = co_await std::move(call);
    CartContents contents(cart);
    co_return CoinCart{std::move(cart), std::move(contents)};
}

QCoro::Task<ShoppingCart> changedCart(ShoppingCartRepository& repository, GemPack pack, bool add) {
    // Two awaits, not one in each arm of a conditional: GCC 12 destroys such a temporary twice.
    if (add)
        co_return co_await repository.addItem(std::move(pack));
    // Removing needs the pack's id, which changeCart has checked is present.
    co_return co_await repository.removeItem(*pack.id());
}

}  // namespace

CoinOrderState::CoinOrderState(ApiClientFactory& api, SessionManagerService& session, Clock& clock, QObject* parent)
    : QObject(parent),
      _api(api),
      _session(session),
      _clock(clock),
      _gemPackRepository(api, context()),
      _shoppingCartRepository(api, context()),
      _pollRepository(api, nullptr),
      _orderRepository(api, nullptr) {
    // A coupon run starting or ending changes what the page shows as busy, so it is announced like
    // any cart change.
    connect(_coupon, &Action::runningChanged, this, &CoinOrderState::cartChanged);
}

CoinOrderState::~CoinOrderState() = default;

QObject* CoinOrderState::context() {
    // Without a parent, the state itself serves as the context.
    return parent() != nullptr ? parent() : this;
}

const CartContents& CoinOrderState::contents() const {
    // An empty contents is returned while no cart is held, so callers always get a reference to
    // read.
    static const CartContents none;
    return _cart.value() ? _cart.value()->contents : none;
}

QSet<qint64> CoinOrderState::busyPacks() const {
    QSet<qint64> ids;
    for (auto it = _packActions.cbegin(); it != _packActions.cend(); ++it)
        if (it.value()->isRunning())
            ids.insert(it.key());
    return ids;
}

Action& CoinOrderState::packAction(qint64 id) {
    // operator[] inserts a null entry for a new id, which is filled here. Each pack gets one
    // Action, made on first use and owned by this state.
    Action*& action = _packActions[id];
    if (action == nullptr) {
        action = new Action(this);
        connect(action, &Action::runningChanged, this, &CoinOrderState::cartChanged);
    }
    return *action;
}

// --- the packs and the cart ---------------------------------------------------------------------

QCoro::Task<> CoinOrderState::loadPacks() {
    // When load returns false, the reply is left without a log or a signal.
    const bool taken = co_await _packs.load(_gemPackRepository.getGemPacks());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _packs.failure())
        logLine(QStringLiteral("gem packs: ") + failure->text);
    else
        Q_EMIT packsChanged();
}

QCoro::Task<> CoinOrderState::loadCart() {
    const bool taken = co_await _cart.load(readCart(_shoppingCartRepository.retrieveShoppingCart()));
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _cart.failure()) {
        logLine(QStringLiteral("shopping cart: ") + failure->text);
        // Only a cart that could not be understood gets its own signal; other kinds of failure are
        // logged here and nothing more.
        if (failure->kind == Failure::Kind::unreadable)
            Q_EMIT cartUnreadable(*failure);
    } else {
        Q_EMIT cartRead();
    }
    // Follows every taken read, failed or not, so the page redraws its busy and empty looks.
    Q_EMIT cartChanged();
}

QCoro::Task<> CoinOrderState::changeCart(GemPack pack, bool add) {
    // A pack without an id can be neither tracked nor removed, so the call does nothing.
    if (!pack.id())
        co_return;
    ShoppingCartRepository& repository = _shoppingCartRepository;
    auto changing = packAction(*pack.id()).run(
        [&repository, pack = std::move(pack), add] { return readCart(changedCart(repository, pack, add)); });
    const std::optional<ActionEnd<CoinCart>> end = co_await std::move(changing);
    if (!end)
        co_return;
    if (end->value) {
        // The cart in the reply replaces the one held, without another read.
        _cart.set(std::move(*end->value));
    } else if (end->failure->kind == Failure::Kind::unreadable) {
        // The HTTP client has told the back end's refusal; a cart not understood is the page's to
        // tell.
        Q_EMIT cartUnreadable(*end->failure);
    }
    Q_EMIT cartChanged();
}

QCoro::Task<> CoinOrderState::applyCoupon(QString code) {
    ShoppingCartRepository& repository = _shoppingCartRepository;
    auto applying =
        _coupon->run([&repository, code = std::move(code)] { return readCart(repository.applyCoupon(code)); });
    const std::optional<ActionEnd<CoinCart>> end = co_await std::move(applying);
    if (!end)
        co_return;
    if (end->failure) {
        // A refused coupon is the page's to tell, with its failure; the held cart stays as it was.
        Q_EMIT couponFailed(*end->failure);
    } else {
        _cart.set(std::move(*end->value));
        Q_EMIT couponApplied();
    }
    Q_EMIT cartChanged();
}

namespace {

QCoro::Task<QString> publicIdOf(QCoro::Task<Order> call) {
    const Order order = co_await std::move(call);
    // An order with no public_id, or an empty one, counts as a reply that could not be read.
    if (!order.publicId() || order.publicId()->isEmpty())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("The order has no public_id"));
    co_return *order.publicId();
}

// The order an unanswered PAGAR made, if it made one: it emptied the cart, and it is the newest
// order of the statement still waiting for its payment.
QCoro::Task<std::optional<QString>> orderMade(ApiClientFactory& api) {
    // A repository of its own with no context, so these checks tell no failure on the page.
    ShoppingCartRepository repository(api, nullptr);
    const ShoppingCart cart = co_await repository.retrieveShoppingCart();
    // A cart that still holds packs means no order was made.
    if (!CartContents(cart).isEmpty())
        co_return std::nullopt;
    const std::vector<Transaction> rows = co_await repository.listTransactions();
    const Transaction* newest = nullptr;
    for (const Transaction& row : rows) {
        if (row.type() != QStringLiteral("PURCHASE") || row.status() != kPending || !row.orderPublicId() ||
            row.orderPublicId()->isEmpty())
            continue;
        // A row without a creation time counts as the epoch, so any dated row is newer than it.
        const auto micros = [](const Transaction& each) {
            return each.createdAt() ? each.createdAt()->microsecondsSinceEpoch() : std::int64_t(0);
        };
        // Strictly greater: among rows with equal times, the first one listed is kept.
        if (newest == nullptr || micros(row) > micros(*newest))
            newest = &row;
    }
    if (newest == nullptr)
        co_return std::nullopt;
    co_return *newest->orderPublicId();
}

}  // namespace

QCoro::Task<QString> CoinOrderState::placeOrder() {
    ApiClientFactory& api = _api;
    // orderMade is passed to settledBy as the check that finds the order an unanswered create may
    // still have made.
    QCoro::Task<QString> placing = settledBy(
        publicIdOf(_orderRepository.createOrder()), [&api] { return orderMade(api); }, context());
    co_return co_await std::move(placing);
}

// --- the order being paid -----------------------------------------------------------------------

void CoinOrderState::watchOrder(QString orderId) {
    _orderId = std::move(orderId);
    // The first read goes through the repository whose context is the page, so its failure is told
    // on the page.
    runDetached(this, readOrder(false), QStringLiteral("order"));
}

bool CoinOrderState::isPolling() const {
    // False before the first pending reply, after end, and after a poll found no order or a
    // settled one.
    return _pollTimer && _pollTimer->isActive();
}

bool CoinOrderState::isCountingDown() const {
    return _countdownTimer && _countdownTimer->isActive();
}

std::optional<std::chrono::milliseconds> CoinOrderState::timeLeft() const {
    if (!_order.value() || !_order.value()->paymentExpirationDatetime())
        return std::nullopt;
    const std::int64_t micros =
        _order.value()->paymentExpirationDatetime()->microsecondsSinceEpoch() - _clock.now().microsecondsSinceEpoch();
    // Whole milliseconds, cut toward zero: an expiry 90,000,500 µs ahead gives 90,000 ms. Past the
    // expiry the value is negative, and the page prints it as 00:00.
    return std::chrono::milliseconds(micros / 1000);
}

QCoro::Task<> CoinOrderState::readOrder(bool polled) {
    // One read at a time, and none after the end.
    if (_order.isLoading() || _finished)
        co_return;
    // The first read tells the back end's failure in the page; the polls leave it to the page's
    // own word, once per outage.
    ShoppingCartRepository& repository = polled ? _pollRepository : _shoppingCartRepository;
    const bool taken = co_await _order.load(repository.getOrder(_orderId));
    // A reply that lands after end, from a read started earlier, is ignored.
    if (!taken || _finished)
        co_return;
    if (const std::optional<Failure>& failure = _order.failure()) {
        logLine(QStringLiteral("order: ") + failure->text);
        // std::exchange sets the flag and returns its old value, so only the first failure of a
        // run emits. A successful reply below clears the flag again.
        if (!std::exchange(_outage, true))
            Q_EMIT orderUnavailable(*failure);
        Q_EMIT orderRead();
        co_return;
    }
    _outage = false;
    const Order& order = *_order.value();
    // Any status other than PENDING ends the watch: APPROVED as paid, every other status as
    // declined.
    if (order.transactionStatus() != kPending) {
        end(order.transactionStatus() == QStringLiteral("APPROVED") ? Ending::paid : Ending::declined);
        co_return;
    }
    // Started on the first pending reply, before the expiry check; if the order has already
    // expired, end stops it at once.
    if (!_pollTimer)
        _pollTimer = _clock.periodic(kPollInterval, [this] { poll(); });
    const std::optional<DateTime>& expiry = order.paymentExpirationDatetime();
    // A pending order with no expiry, or one at or past its expiry on the clock, counts as
    // expired.
    if (!expiry || expiry->microsecondsSinceEpoch() <= _clock.now().microsecondsSinceEpoch()) {
        end(Ending::expired);
        co_return;
    }
    if (!_countdownTimer)
        _countdownTimer = _clock.periodic(kCountdownInterval, [this] {
            if (timeLeft())
                Q_EMIT countdownTicked();
            else
                _countdownTimer.reset();
        });
    Q_EMIT orderRead();
}

void CoinOrderState::poll() {
    if (_finished)
        return;
    // The timer is dropped when no order is held or the held order is no longer pending.
    if (!_order.value() || _order.value()->transactionStatus() != kPending) {
        _pollTimer.reset();
        return;
    }
    if (_order.isLoading())
        return;  // the last read is still under way
    runDetached(this, readOrder(true), QStringLiteral("order"));
}

void CoinOrderState::end(Ending ending) {
    // Set before the timers go and the signal fires, so anything the ended handlers start finds
    // the watch over.
    _finished = true;
    _pollTimer.reset();
    _countdownTimer.reset();
    Q_EMIT ended(ending);
}

QCoro::Task<> CoinOrderState::rereadAccount() {
    // Without a signed-in user, nothing is read.
    const QPointer<UserSession> user = _session.user();
    if (user == nullptr)
        co_return;
    QCoro::Task<std::optional<Account>> rereading =
        valueOrNone(user->refresh(context()), QStringLiteral("A conta não pôde ser relida"));
    co_await std::move(rereading);
}

}  // namespace kestrova
