/*
 * Draws a whole number that rolls to each new value: an AnimatedValue with a linear curve carries
 * the shown number toward the target, and each step repaints. paintEvent splits the current,
 * possibly fractional, number into digit columns that turn like an odometer. Widths come from the
 * font's advances for "0", "." and "-". sizeHint measures the target's digits, while painting
 * measures only the columns in use and shrinks them uniformly when the widget is narrower.
 */
#include "widgets/animated_flip_counter.h"

#include "theme/colors.h"
#include "widgets/animated_value.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {
// Digits in the whole part, at least 1: 0 and 9.7 give 1, and 1234.5 gives 4, since floor(log10
// 1234) is 3.
int digitCount(qreal value) {
    const qreal magnitude = std::floor(std::abs(value));
    return magnitude < 10 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
}
}  // namespace

AnimatedFlipCounter::AnimatedFlipCounter(TextStyle style, QWidget* parent)
    : AnimatedFlipCounter(std::move(style), kRollMs, parent) {}

AnimatedFlipCounter::AnimatedFlipCounter(TextStyle style, int rollMs, QWidget* parent)
    : QWidget(parent),
      _style(std::move(style)),
      _value(new AnimatedValue(0, rollMs, QEasingCurve(QEasingCurve::Linear), this)) {
    connect(_value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void AnimatedFlipCounter::setGrouping(bool grouping) {
    _grouping = grouping;
    updateGeometry();
    update();
}

void AnimatedFlipCounter::setValue(qint64 value) {
    // The same target while nothing rolls does nothing; otherwise the animation heads to the new
    // value.
    if (value == _target && !_value->isRunning())
        return;
    _target = value;
    _value->animateTo(qreal(value));
    // The size hint follows the target's digit count, so layouts are told to ask again.
    updateGeometry();
}

qreal AnimatedFlipCounter::shownValue() const {
    return _value->value();
}

bool AnimatedFlipCounter::isRolling() const {
    return _value->isRunning();
}

void AnimatedFlipCounter::finishRoll() {
    _value->finish();
}

QString AnimatedFlipCounter::formatThousands(qint64 value) {
    QString digits = QString::number(std::llabs(value));
    // A dot goes in every three digits from the right: 1234567 gets them at 4, then 1, giving
    // 1.234.567.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

qreal AnimatedFlipCounter::naturalWidth(int columns) const {
    const QFontMetricsF metrics(_style.font());
    const qreal digit = metrics.horizontalAdvance(QStringLiteral("0"));
    // One dot per full group above the lowest: 7 columns give 2 dots, 3 give none.
    const int dots = _grouping ? (columns - 1) / 3 : 0;
    return columns * digit + dots * metrics.horizontalAdvance(QLatin1Char('.')) +
           (shownValue() < 0 ? metrics.horizontalAdvance(QLatin1Char('-')) : 0);
}

QSize AnimatedFlipCounter::sizeHint() const {
    const QFontMetricsF metrics(_style.font());
    return QSize(int(std::ceil(naturalWidth(digitCount(qreal(_target))))), int(std::ceil(metrics.height())));
}

void AnimatedFlipCounter::paintEvent(QPaintEvent*) {
    const qreal value = shownValue();
    const qreal magnitude = std::abs(value);
    // Enough columns for both ends of a roll, e.g. 950 rolling to 1200 needs 4.
    const int columns = std::max(digitCount(value), digitCount(qreal(_target)));
    const QFont font = _style.font();
    const QFontMetricsF metrics(font);
    const qreal digitWidth = metrics.horizontalAdvance(QStringLiteral("0"));
    const qreal dotWidth = metrics.horizontalAdvance(QLatin1Char('.'));
    const qreal lineHeight = metrics.height();

    // Only the columns the shown value uses; leading zeros stay hidden.
    int shownColumns = 1;
    // Finds the highest place the magnitude reaches: 980 gives 3 columns even though the target
    // needs 4.
    for (int place = columns - 1; place > 0; --place) {
        if (std::floor(magnitude / std::pow(10.0, place)) >= 1) {
            shownColumns = place + 1;
            break;
        }
    }
    const qreal width = naturalWidth(shownColumns);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(_style.resolvedColor(palette::white));
    painter.setClipRect(rect());
    // A number too wide is scaled down about the centre, never up.
    const qreal scale = width > this->width() ? this->width() / width : 1.0;
    painter.translate(this->width() / 2.0, this->height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-width / 2.0, -lineHeight / 2.0);
    painter.setClipRect(QRectF(0, 0, width, lineHeight));

    qreal x = 0;
    if (value < 0) {
        painter.drawText(QRectF(x, 0, dotWidth * 2, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("-"));
        x += metrics.horizontalAdvance(QLatin1Char('-'));
    }
    for (int place = shownColumns - 1; place >= 0; --place) {
        // Like an odometer: a column turns only while the columns below it roll over from their
        // last value, so at rest every column shows a whole digit.
        const qreal unit = std::pow(10.0, place);
        const qreal whole = std::floor(magnitude / unit);
        const qreal below = magnitude - whole * unit;
        // With magnitude 129.4 the tens column has whole 12 and below 9.4, so roll is 0.4: the 2
        // moves up 40% with a 3 coming in; the units column rolls by the fraction alone, 9 toward
        // 0.
        const qreal roll = std::clamp(below - (unit - 1.0), 0.0, 1.0);
        const int digit = int(std::fmod(whole, 10.0));
        const QRectF cell(x, -roll * lineHeight, digitWidth, lineHeight);
        painter.drawText(cell, Qt::AlignCenter, QString::number(digit));
        if (roll > 0.001)
            painter.drawText(cell.translated(0, lineHeight), Qt::AlignCenter, QString::number((digit + 1) % 10));
        x += digitWidth;
        // A dot follows places 3, 6 and so on, i.e. right after the thousands digit.
        if (_grouping && place > 0 && place % 3 == 0) {
            painter.drawText(QRectF(x, 0, dotWidth, lineHeight), Qt::AlignCenter, QStringLiteral("."));
            x += dotWidth;
        }
    }
}

}  // namespace kestrova
