/*
 * Reads amounts into exact whole cents using integer digit arithmetic only. The text form is an
 * optional sign, then digits with at most one point, then an optional exponent; the value is
 * rounded to the cent half away from zero and rejected beyond kMaxCents. A JSON float is first
 * written in its shortest decimal form and then read by the same text parser, while JSON integers
 * are taken as whole reais. Sums and differences throw instead of wrapping, and amounts and coin
 * counts share one writer.
 */
#include "core/money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrova {

namespace {

// The one way an amount is written: sign, whole reais, comma, two digits of cents.
QString writeAmount(bool negative, quint64 reais, quint64 cents) {
    return QStringLiteral("%1%2,%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(reais)
        .arg(cents, 2, 10, QLatin1Char('0'));
}

bool isDecimalDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

std::optional<Money> Money::fromText(QStringView text) {
    qsizetype at = 0;
    const qsizetype size = text.size();
    bool negative = false;
    if (at < size && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    // The digits without the point, and where the point sat.
    QString digits;
    qsizetype fractionDigits = 0;
    bool seenPoint = false;
    // The scan stops at the first character that is neither a digit nor the first point: "1.2.3"
    // stops at its second point and is then refused by the end-of-text check. Both ".5" and "5."
    // are read.
    for (; at < size; ++at) {
        const QChar c = text[at];
        if (isDecimalDigit(c)) {
            digits += c;
            if (seenPoint)
                ++fractionDigits;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    long long exponent = 0;
    if (at < size && (text[at] == QLatin1Char('e') || text[at] == QLatin1Char('E'))) {
        ++at;
        bool negativeExponent = false;
        if (at < size && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
            negativeExponent = text[at++] == QLatin1Char('-');
        const qsizetype start = at;
        while (at < size && isDecimalDigit(text[at])) {
            // The exponent stops growing once it reaches 100000, which keeps it from overflowing.
            // An exponent that large leaves the value either out of range or below half a cent
            // anyway.
            if (exponent < 100000)
                exponent = exponent * 10 + text[at].digitValue();
            ++at;
        }
        if (at == start)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (at != size)
        return std::nullopt;

    // Value = digits * 10^(exponent - fractionDigits); cents = value * 100.
    long long shift = exponent - fractionDigits + 2;
    // Leading zeros say nothing; dropping them keeps huge zero-padded texts cheap.
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == QLatin1Char('0'))
        ++first;
    digits = digits.mid(first);
    // Any run of zeros, signed or not, is zero cents.
    if (digits == QLatin1String("0"))
        return Money(0);
    // kMaxCents has 19 digits, so more than 19 digits before the cent is out of range. This check
    // also bounds the scaling loop below.
    if (shift > 0 && digits.size() + shift > 19)
        return std::nullopt;
    quint64 whole = 0;
    bool roundUp = false;
    const qsizetype kept = shift >= 0 ? digits.size() : digits.size() + shift;
    for (qsizetype i = 0; i < std::max<qsizetype>(kept, 0); ++i) {
        whole = whole * 10 + quint64(digits[i].digitValue());
        if (whole > quint64(kMaxCents) * 10)
            return std::nullopt;
    }
    // Only the first dropped digit decides the rounding: "0.005" gives 1 cent and "0.004" gives 0.
    if (kept >= 0 && kept < digits.size())
        roundUp = digits[kept].digitValue() >= 5;  // half away from zero
    else if (kept < 0)
        roundUp = false;  // below half a cent
    for (long long i = 0; i < shift; ++i)
        whole *= 10;
    if (roundUp)
        ++whole;
    // Checked after the round-up, since rounding can carry the value past the limit.
    if (whole > quint64(kMaxCents))
        return std::nullopt;
    const qint64 cents = qint64(whole);
    return Money(negative ? -cents : cents);
}

std::optional<Money> Money::fromJson(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            // Comparing before multiplying by 100 keeps the product inside qint64.
            if (number > std::uint64_t(kMaxCents / 100))
                return std::nullopt;
            return Money(qint64(number) * 100);
        }
        const auto number = value.get<std::int64_t>();
        if (number > kMaxCents / 100 || number < -kMaxCents / 100)
            return std::nullopt;
        return Money(number * 100);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number))
            return std::nullopt;
        char buffer[64];
        // Without a format, std::to_chars writes the shortest text that reads back as the same
        // double, so 1.005 becomes "1.005" and not its binary expansion. It may use exponent form
        // such as "1e+20", which fromText accepts.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
        return fromText(QString::fromLatin1(buffer, written.ptr - buffer));
    }
    if (value.is_string())
        return fromText(QString::fromStdString(value.get_ref<const std::string&>()));
    return std::nullopt;
}

Money Money::operator+(Money other) const {
    qint64 sum = 0;
    if (__builtin_add_overflow(_cents, other._cents, &sum))
        throw std::overflow_error("money sum out of range");
    return Money(sum);
}

Money Money::operator-(Money other) const {
    qint64 difference = 0;
    if (__builtin_sub_overflow(_cents, other._cents, &difference))
        throw std::overflow_error("money difference out of range");
    return Money(difference);
}

QString Money::text() const {
    const bool negative = _cents < 0;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative qint64, where
    // signed negation would overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(_cents) : quint64(_cents);
    return writeAmount(negative, magnitude / 100, magnitude % 100);
}

QString Money::brl() const {
    return QStringLiteral("R$ ") + text();
}

Json Money::toJson() const {
    // The nearest double to the decimal, whose shortest form is that decimal again.
    return double(_cents) / 100.0;
}

QString Money::coinsText(qint64 coins) {
    // One coin is 5 cents; 20 coins make one real. Division keeps the full range safe.
    const bool negative = coins < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(coins) : quint64(coins);
    // Example: 47 coins give 47 / 20 = 2 reais and (47 % 20) * 5 = 35 cents, written "2,35".
    return writeAmount(negative, magnitude / 20, (magnitude % 20) * 5);
}

}  // namespace kestrova
