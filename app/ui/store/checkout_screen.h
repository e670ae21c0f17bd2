#pragma once

#include "core/lifeline.h"
#include "models/api/order.h"
#include "repo/account_repo.h"
#include "repo/shopping_cart_repo.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;

namespace kestrova {

class AppServices;
class Clock;
class ClockTimer;
class StackRouter;
class VantorAuraShiningIconButton;

// The PIX payment of one order: the QR picture, the copy-and-paste code, a countdown to the
// offer's end, and a read of the order every 5 s until it is paid, refused or expired. Then the
// account is read again (the header shows the new balance), a snack bar says how it ended and
// the page closes. It finishes once: the first final reply stops both timers and later replies
// change nothing; one read of the order runs at a time.
class CheckoutScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{5000};
    static constexpr std::chrono::milliseconds kCountdownInterval{500};

    CheckoutScreen(AppServices& services, StackRouter& router, QString orderId, Clock* clock = nullptr,
                   QWidget* parent = nullptr);
    ~CheckoutScreen() override;

    const QString& orderId() const { return _orderId; }
    const std::optional<Order>& order() const { return _order; }
    const QImage& qrPicture() const { return _qrPicture; }
    QLabel* qrSquare() const { return _qrSquare; }
    QString copyCode() const;
    QString countdownText() const;
    VantorAuraShiningIconButton* copyButton() const { return _copy; }
    bool isPolling() const;
    bool isCountingDown() const;
    bool isFinished() const { return _finished; }

    // "mm:ss" of a duration, hours left out; a negative one reads "00:00".
    static QString printDuration(std::chrono::milliseconds duration);

Q_SIGNALS:
    // After each reply taken in or refused.
    void orderRead();
    void finished();

private:
    // `polled`: a read of the poll, which lets the page alone tell an outage.
    QCoro::Task<> fetchOrder(bool polled = false);
    QCoro::Task<> finish(QString text, QColor background, std::chrono::milliseconds duration);
    void takeIn(const Order& order);
    void poll();
    void tick();
    void copyToClipboard();
    bool isShown() const;

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    QString _orderId;
    Clock& _clock;
    ShoppingCartRepository _shoppingCartRepository;
    ShoppingCartRepository _pollRepository;  // shows no failure of its own
    std::optional<Order> _order;
    QImage _qrPicture;
    bool _loading = false;
    bool _finished = false;
    bool _outage = false;  // the last read failed, and that has been told
    std::unique_ptr<ClockTimer> _countdownTimer;
    std::unique_ptr<ClockTimer> _pollTimer;
    QLabel* _code = nullptr;
    QLabel* _qrSquare = nullptr;
    QLabel* _countdown = nullptr;
    VantorAuraShiningIconButton* _copy = nullptr;
};

}  // namespace kestrova
