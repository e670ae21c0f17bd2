/*
 * Formats the time left until an end moment as a Portuguese phrase and keeps a widget showing it.
 * The constructor sets the first phrase in mixed case and starts a one-second periodic timer on
 * the given clock, or the system clock. Each tick recomputes the phrase in upper case and
 * relayouts only when the text changed, and the timer is cancelled once the finished text shows.
 * Painting draws the phrase first at an offset in the shadow colour, then over it in the style's
 * colour.
 */
#include "widgets/countdown_text.h"

#include "theme/colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrova {

namespace {

// Microseconds, matching microsecondsSinceEpoch.
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

}  // namespace

QString CountdownText::remainingTime(const DateTime& end, const DateTime& now, const QString& finishedText) {
    const std::int64_t span = end.microsecondsSinceEpoch() - now.microsecondsSinceEpoch();
    // Integer division truncates toward zero, so 999 ms left, or any negative span, gives 0
    // seconds and the finished text.
    const std::int64_t seconds = span / kSecond;
    if (seconds < 1)
        return finishedText;
    std::int64_t value = 0;
    QString unit;
    // The largest whole unit wins, rounded down: 90 minutes left gives "1 hora" and 47 hours gives
    // "1 dia".
    if (const std::int64_t days = span / kDay; days >= 1) {
        value = days;
        unit = days == 1 ? QStringLiteral("dia") : QStringLiteral("dias");
    } else if (const std::int64_t hours = span / kHour; hours >= 1) {
        value = hours;
        unit = hours == 1 ? QStringLiteral("hora") : QStringLiteral("horas");
    } else if (const std::int64_t minutes = span / kMinute; minutes >= 1) {
        value = minutes;
        unit = minutes == 1 ? QStringLiteral("minuto") : QStringLiteral("minutos");
    } else {
        value = seconds;
        unit = seconds == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos");
    }
    return QStringLiteral("Encerra em %1 %2").arg(value).arg(unit);
}

CountdownText::CountdownText(Params params, QWidget* parent) : QWidget(parent), _params(std::move(params)) {
    if (_params.clock == nullptr)
        _params.clock = &Clock::system();
    _remainingTime = remainingTime(_params.end, _params.clock->now(), _params.finishedText);
    _timer = _params.clock->periodic(std::chrono::seconds(1), [this] { tick(); });
}

CountdownText::~CountdownText() = default;

bool CountdownText::isTicking() const {
    return _timer && _timer->isActive();
}

void CountdownText::setStyle(const TextStyle& style) {
    _params.style = style;
    updateGeometry();
    update();
}

void CountdownText::tick() {
    // Only ticks upper-case the phrase, so the first tick always differs from the mixed-case text
    // set at construction and causes one relayout.
    const QString next = remainingTime(_params.end, _params.clock->now(), _params.finishedText).toUpper();
    if (next != _remainingTime) {
        _remainingTime = next;
        updateGeometry();
        update();
    }
    // Compared without case because after a tick the stored text is the upper-cased finished text.
    // A countdown already over at construction still ticks once before this stops it.
    if (QString::compare(_remainingTime, _params.finishedText, Qt::CaseInsensitive) == 0)
        _timer->cancel();
}

QSize CountdownText::sizeHint() const {
    const QFontMetricsF metrics(_params.style.font());
    // The width follows the current phrase in the style's font, and the updateGeometry after each
    // change makes the layout ask again.
    return QSize(int(std::ceil(metrics.horizontalAdvance(_remainingTime))), int(std::ceil(metrics.height())));
}

void CountdownText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(_params.style.font());
    const QRectF box(rect());
    if (_params.style.shadow) {
        painter.setPen(_params.style.shadow->color);
        // The shadow goes first so the main text paints over it.
        painter.drawText(box.translated(_params.style.shadow->offset), Qt::AlignLeft | Qt::AlignVCenter,
                         _remainingTime);
    }
    painter.setPen(_params.style.resolvedColor(palette::white));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, _remainingTime);
}

}  // namespace kestrova
