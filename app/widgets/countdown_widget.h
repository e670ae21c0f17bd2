#pragma once

#include "core/clock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kestrova {

// Counts a number of seconds down to zero, one a second, showing what the builder makes of each
// count; one second after showing 0 it stops and calls onFinished, once. Disposed before that,
// it never calls it.
class CountdownWidget : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int seconds = 0;
        std::function<void()> onFinished;
        std::function<QWidget*(int remaining)> builder;
        Clock* clock = nullptr;  // the system clock when none
    };

    explicit CountdownWidget(Params params, QWidget* parent = nullptr);
    ~CountdownWidget() override;

    int remaining() const { return _remaining; }
    bool isTicking() const;
    QWidget* built() const { return _built; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startTimer();
    void tick();
    void rebuild();

    Params _params;
    std::unique_ptr<ClockTimer> _timer;
    int _remaining = 0;
    QPointer<QWidget> _built;
};

}  // namespace kestrova
