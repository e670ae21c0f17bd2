#pragma once

#include "core/clock.h"
#include "core/date_time.h"
#include "theme/text_style.h"

#include <QWidget>

#include <memory>

namespace kestrova {

// How long remains until a moment, as one phrase in the largest whole unit ("Encerra em 5 horas"),
// refreshed every second and upper-cased from the first tick on; the finished text once less than
// a second remains, after which it stops ticking.
class CountdownText : public QWidget {
    Q_OBJECT
public:
    struct Params {
        DateTime end;
        TextStyle style;
        QString finishedText;
        Clock* clock = nullptr;  // the system clock when none
    };

    explicit CountdownText(Params params, QWidget* parent = nullptr);
    ~CountdownText() override;

    // The phrase for the span from `now` to `end`, in mixed case.
    static QString remainingTime(const DateTime& end, const DateTime& now, const QString& finishedText);

    QString text() const { return _remainingTime; }
    bool isTicking() const;

    // A new end is read at the next tick; the count does not restart.
    void setEnd(const DateTime& end) { _params.end = end; }
    void setStyle(const TextStyle& style);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    Params _params;
    std::unique_ptr<ClockTimer> _timer;
    QString _remainingTime;
};

}  // namespace kestrova
