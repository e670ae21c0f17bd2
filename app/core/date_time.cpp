/*
 * Implements DateTime as a microsecond count since the epoch plus a UTC-or-local mark, with its
 * own proleptic Gregorian arithmetic; Qt is used only for the machine zone's offset at an instant
 * and for the regular expression. A reading becomes an instant through daysFromCivil and, for
 * local readings, localToUtcSeconds. An instant becomes a reading through the zone offset and
 * civilFromDays. parse builds a reading from ISO-8601 text and hands it to fromParts, and format
 * writes a reading in a form parse accepts. Floor division keeps instants before the epoch on the
 * right day.
 */
#include "core/date_time.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace kestrova {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t secondsPerDay = 86'400;
// Years beyond this lie far outside the representable range; checking them first keeps the
// arithmetic below from overflowing.
constexpr int yearLimit = 280'000;

// Rounds toward negative infinity rather than zero: floorDiv(-7, 2) gives q = -3, the remainder -1
// is non-zero and the signs differ, so the result is -4.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Always has the sign of `b`: floorMod(-7, 2) = -7 - (-4 * 2) = 1, so -1 second maps to second 999
// 999 of the previous microsecond block.
std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must already lie in 1..12, or the table is read out of bounds; isValidReading checks the
// month before calling this.
int daysInMonth(std::int64_t year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Counts January and February into the previous year so that a leap day falls at the end of
    // the shifted year. For 2000-03-01: era 5, yearOfEra 0, shiftedMonth 0, dayOfYear 0, giving 5
    // * 146 097 - 719 468 = 11 017.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

// Inverse of daysFromCivil with the same March-based years; it sets only year, month and day of
// `parts`.
void civilFromDays(std::int64_t days, DateParts& parts) {
    days += 719'468;
    const std::int64_t era = floorDiv(days, 146'097);
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    parts.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    parts.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    parts.year = static_cast<int>(yearOfEra + era * 400 + (parts.month <= 2 ? 1 : 0));
}

// Offset of the machine's zone from UTC at an instant, in seconds.
std::int64_t localOffsetAt(std::int64_t utcSeconds) {
    // An instant Qt cannot represent counts as offset 0, that is, as UTC.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime);
    return local.isValid() ? local.offsetFromUtc() : 0;
}

// The bounds are checked left to right, so daysInMonth only ever sees a year within the limit and
// a month in 1..12.
bool isValidReading(const DateParts& p) {
    return p.year >= -yearLimit && p.year <= yearLimit && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
           p.day <= daysInMonth(p.year, p.month) && p.hour >= 0 && p.hour <= 23 && p.minute >= 0 && p.minute <= 59 &&
           p.second >= 0 && p.second <= 59 && p.microsecond >= 0 && p.microsecond <= 999'999;
}

// The reading's seconds as if it were UTC.
std::int64_t wallSeconds(const DateParts& p) {
    // Negative before 1970; within the year limit the sum stays far inside 64 bits.
    return daysFromCivil(p.year, p.month, p.day) * secondsPerDay + p.hour * 3600 + p.minute * 60 + p.second;
}

// The instant at which the local clock shows `wall`. Of two such instants (clocks turned back) the
// earlier; of none (clocks turned forward) the one past the gap.
std::int64_t localToUtcSeconds(std::int64_t wall) {
    // The first guess uses the offset at `wall` read as UTC, and the second uses the offset at the
    // first guess. In a zone at a steady +1 h, a wall reading of 12:00 gives 11:00 UTC for both
    // guesses.
    const std::int64_t first = wall - localOffsetAt(wall);
    const std::int64_t second = wall - localOffsetAt(first);
    const bool firstShows = first + localOffsetAt(first) == wall;
    const bool secondShows = second + localOffsetAt(second) == wall;
    if (firstShows && secondShows)
        return std::min(first, second);
    if (firstShows)
        return first;
    if (secondShows)
        return second;
    // Neither guess shows `wall`, so the reading is in a gap. When clocks jump from 02:00 to
    // 03:00, a reading of 02:30 gives guesses 00:30 and 01:30 UTC; the later one, shown as 03:30,
    // is returned.
    return std::max(first, second);
}

QString padded(std::int64_t number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

}  // namespace

// The only range check: fromParts and parse both end here, so an in-range reading whose instant
// still overflows gives none.
std::optional<DateTime> DateTime::fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc) {
    if (micros < -maxMicroseconds || micros > maxMicroseconds)
        return std::nullopt;
    return DateTime(micros, isUtc);
}

std::optional<DateTime> DateTime::fromParts(const DateParts& parts, bool isUtc) {
    if (!isValidReading(parts))
        return std::nullopt;
    // The reading's seconds are treated as UTC first and moved to the true instant only for a
    // local reading.
    std::int64_t seconds = wallSeconds(parts);
    if (!isUtc)
        seconds = localToUtcSeconds(seconds);
    return fromMicrosecondsSinceEpoch(seconds * microsPerSecond + parts.microsecond, isUtc);
}

std::optional<DateTime> DateTime::parse(QStringView text) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
                       "(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                       "( ?[zZ]| ?([-+])([0-9]{2})(?::?([0-9]{2}))?)?)?")));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part in the match reads as 0, so a missing time means midnight.
    auto number = [&match](int group) { return match.capturedView(group).toInt(); };

    DateParts parts;
    parts.year = number(1);
    parts.month = number(2);
    parts.day = number(3);
    parts.hour = number(4);
    parts.minute = number(5);
    parts.second = number(6);
    // Microseconds from the first six digits of the fraction; further digits are dropped.
    const QString fraction = match.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
    // ".5" pads to "500000", giving 500 000 µs, and ".1234567" keeps "123456".
    parts.microsecond = match.capturedLength(7) > 0 ? fraction.toInt() : 0;

    // Text with no zone is a local time of the machine.
    if (match.capturedLength(8) == 0)
        return fromParts(parts, false);

    std::int64_t offsetMinutes = 0;
    // Group 8 matched without a sign, so it was "Z" and the offset stays 0.
    if (match.capturedLength(9) > 0) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "+02:30" gives 150 minutes, and "-05" gives -300.
        offsetMinutes = (hours * 60 + minutes) * (match.capturedView(9) == QLatin1String("-") ? -1 : 1);
    }
    const std::optional<DateTime> wall = fromParts(parts, true);
    if (!wall)
        return std::nullopt;
    // The reading was taken as UTC, so subtracting the offset gives the instant: 12:00+02:00
    // becomes 10:00Z.
    return fromMicrosecondsSinceEpoch(wall->_micros - offsetMinutes * 60 * microsPerSecond, true);
}

DateParts DateTime::parts() const {
    // Floor division, so -1 µs becomes second -1 with microsecond 999 999.
    std::int64_t seconds = floorDiv(_micros, microsPerSecond);
    DateParts parts;
    parts.microsecond = static_cast<int>(floorMod(_micros, microsPerSecond));
    // For a local time the reading is the instant shifted by the zone's offset at that instant.
    if (!_utc)
        seconds += localOffsetAt(seconds);
    // Second -1 falls on day -1, which is 1969-12-31, and floorMod puts it at second 86 399 of
    // that day, 23:59:59.
    civilFromDays(floorDiv(seconds, secondsPerDay), parts);
    const std::int64_t secondOfDay = floorMod(seconds, secondsPerDay);
    parts.hour = static_cast<int>(secondOfDay / 3600);
    parts.minute = static_cast<int>(secondOfDay / 60 % 60);
    parts.second = static_cast<int>(secondOfDay % 60);
    return parts;
}

DateTime DateTime::toUtc() const {
    return DateTime(_micros, true);
}

DateTime DateTime::toLocal() const {
    return DateTime(_micros, false);
}

QString DateTime::format(QChar separator) const {
    const DateParts p = parts();
    // Years outside 0..9999 take a sign and six digits so that the text reads back.
    QString text = p.year >= 0 && p.year <= 9999
                       ? padded(p.year, 4)
                       : (p.year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + padded(std::abs(p.year), 6);
    // Milliseconds are always written; 1 500 µs gives ".001" and then "500" from the check below.
    text += QLatin1Char('-') + padded(p.month, 2) + QLatin1Char('-') + padded(p.day, 2) + separator +
            padded(p.hour, 2) + QLatin1Char(':') + padded(p.minute, 2) + QLatin1Char(':') + padded(p.second, 2) +
            QLatin1Char('.') + padded(p.microsecond / 1000, 3);
    // The last three digits appear only when non-zero, so 1 000 µs ends at ".001".
    if (p.microsecond % 1000 != 0)
        text += padded(p.microsecond % 1000, 3);
    // A local time carries no zone, so parse reads it back as local.
    if (_utc)
        text += QLatin1Char('Z');
    return text;
}

QString DateTime::toIso8601String() const {
    return format(QLatin1Char('T'));
}

QString DateTime::toString() const {
    return format(QLatin1Char(' '));
}

std::size_t DateTime::hash() const {
    const auto bits = static_cast<std::uint64_t>(_micros);
    // Mixes in the UTC mark as well as the instant, so values that are equal under operator== hash
    // the same.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) ^ (_utc ? 0x5BD1E995ULL : 0));
}

}  // namespace kestrova
