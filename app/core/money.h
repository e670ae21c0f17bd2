#pragma once

#include "core/json.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace kestrova {

// An amount of reais in whole cents: read once from the wire, summed, subtracted and compared in
// cents, never in binary fractions. Reading rounds to the cent half away from zero.
class Money {
public:
    // The largest magnitude read from the wire: every amount of it is exact as a JSON number, and a
    // thousand of them still add up inside the range.
    static constexpr qint64 kMaxCents = 9'000'000'000'000'000LL;

    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    // A decimal text with "." as separator ("9.90", "-3", "1e2", "0.125"); none when it is not one
    // or lies beyond kMaxCents.
    static std::optional<Money> fromText(QStringView text);
    // A JSON number, by its shortest decimal form (so 1.005 is 1,01), or a numeric text; none for
    // anything else.
    static std::optional<Money> fromJson(const Json& value);

    constexpr qint64 cents() const { return _cents; }

    // Throw std::overflow_error rather than wrap.
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money&) const = default;

    // "1234,50": two decimals, decimal comma, no grouping, a "-" before a negative amount.
    QString text() const;
    // "R$ 1234,50".
    QString brl() const;
    // The amount as a JSON number (exact to the cent when read back by its shortest form).
    Json toJson() const;

    // Coins at 5 cents each as money text, exact over the whole range of coins (which is wider
    // than what a Money holds).
    static QString coinsText(qint64 coins);

private:
    constexpr explicit Money(qint64 cents) : _cents(cents) {}
    qint64 _cents = 0;
};

}  // namespace kestrova
