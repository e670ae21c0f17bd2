#include "core/clock.h"

#include "core/error_sink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QTimer>

namespace kestrova {

namespace {

// The application holds the timers of the main thread; another thread's (the game-state
// server's) are its own and go with it.
QObject* parentHere() {
    QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && application->thread() == QThread::currentThread() ? application : nullptr;
}

class QtClockTimer : public ClockTimer {
public:
    QtClockTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> callback)
        : _timer(new QTimer(parentHere())) {
        _timer->setSingleShot(!repeat);
        _timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(_timer, &QTimer::timeout, [callback = std::move(callback)] {
            // The callback may destroy this timer: it runs from a copy.
            const std::function<void()> run = callback;
            guarded(QStringLiteral("timer"), run);
        });
        _timer->start(interval);
    }
    ~QtClockTimer() override {
        // The owner may go from inside the callback, while the timer still signals: the timer
        // itself goes later.
        _timer->stop();
        QObject::disconnect(_timer, nullptr, nullptr, nullptr);
        _timer->deleteLater();
    }
    QtClockTimer(const QtClockTimer&) = delete;
    QtClockTimer& operator=(const QtClockTimer&) = delete;

    void cancel() override { _timer->stop(); }
    bool isActive() const override { return _timer->isActive(); }

private:
    QTimer* _timer;
};

class SystemClock : public Clock {
public:
    DateTime now() const override {
        const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
        return DateTime::fromMicrosecondsSinceEpoch(micros, false).value_or(DateTime());
    }

    std::unique_ptr<ClockTimer> periodic(std::chrono::milliseconds interval, std::function<void()> tick) override {
        return std::make_unique<QtClockTimer>(interval, true, std::move(tick));
    }

    std::unique_ptr<ClockTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override {
        return std::make_unique<QtClockTimer>(delay, false, std::move(callback));
    }
};

}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

}  // namespace kestrova
