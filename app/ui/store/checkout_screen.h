#pragma once

#include "core/lifeline.h"
#include "models/api/order.h"
#include "ui/store/coin_order_state.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;

namespace kestrova {

class AppServices;
class Clock;
class StackRouter;
class VantorAuraShiningIconButton;

// The PIX payment of one order: the QR picture, the copy-and-paste code, a countdown to the
// offer's end, and a read of the order every 5 s until it is paid, refused or expired. Then the
// account is read again (the header shows the new balance), a snack bar says how it ended and
// the page closes. It finishes once: the first final reply stops both timers and later replies
// change nothing; one read of the order runs at a time. A view of its CoinOrderState, which reads
// the order on the clock.
class CheckoutScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval = CoinOrderState::kPollInterval;
    static constexpr std::chrono::milliseconds kCountdownInterval = CoinOrderState::kCountdownInterval;

    CheckoutScreen(AppServices& services, StackRouter& router, QString orderId, Clock* clock = nullptr,
                   QWidget* parent = nullptr);
    ~CheckoutScreen() override;

    const QString& orderId() const { return _orderId; }
    const std::optional<Order>& order() const { return _state->order().value(); }
    CoinOrderState* state() const { return _state; }
    const QImage& qrPicture() const { return _qrPicture; }
    QLabel* qrSquare() const { return _qrSquare; }
    QString copyCode() const;
    QString countdownText() const;
    VantorAuraShiningIconButton* copyButton() const { return _copy; }
    bool isPolling() const { return _state->isPolling(); }
    bool isCountingDown() const { return _state->isCountingDown(); }
    bool isFinished() const { return _state->isFinished(); }

    // "mm:ss" of a duration, hours left out; a negative one reads "00:00".
    static QString printDuration(std::chrono::milliseconds duration);

Q_SIGNALS:
    // After each reply taken in or refused.
    void orderRead();
    void finished();

private:
    QCoro::Task<> finish(QString text, QColor background, std::chrono::milliseconds duration);
    void tellEnding(CoinOrderState::Ending ending);
    void takeIn(const Order& order);
    void copyToClipboard();

    Lifeline _life{this};
    StackRouter& _router;
    QString _orderId;
    CoinOrderState* _state;
    QImage _qrPicture;
    QLabel* _code = nullptr;
    QLabel* _qrSquare = nullptr;
    QLabel* _countdown = nullptr;
    VantorAuraShiningIconButton* _copy = nullptr;
};

}  // namespace kestrova
