/*
 * Turns form input and stored numbers into display text or values: e-mail checks, money text
 * through Money, day/month/year dates through DateTime, and scores that always show a fraction.
 */
#include "core/formatters.h"

#include "core/money.h"

#include <charconv>
#include <cmath>

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace kestrova {

std::optional<QString> emailIsValid(const QString& text) {
    // Anchored at the start only, as the forms have always checked. Domain labels may hold
    // hyphens between letters and digits (ana@minha-empresa.com.br).
    static const QRegularExpression pattern(QStringLiteral(
        "^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\\.[a-zA-Z]+"));
    if (pattern.match(text).hasMatch())
        return std::nullopt;
    return QStringLiteral("E-mail inválido");
}

QString coinToBRL(qint64 coins) {
    return Money::coinsText(coins);
}

QString centsToBRL(qint64 cents) {
    return Money::fromCents(cents).text();
}

DateTime toDateTime(const QString& text) {
    const auto invalid = [] { return std::invalid_argument("Data inválida"); };
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        throw invalid();
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Spaces around each number are allowed ("29 / 02 / 2000"); an empty or non-numeric part
        // fails toInt.
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            throw invalid();
    }
    DateParts date;
    date.day = numbers[0];
    date.month = numbers[1];
    date.year = numbers[2];
    // The built date is read back: parts that come back changed mean a rolled-over day, so it is
    // refused.
    const std::optional<DateTime> built = DateTime::fromParts(date, true);
    if (!built || built->parts().year != date.year || built->parts().month != date.month ||
        built->parts().day != date.day)
        throw invalid();
    return *built;
}

QString scoreText(double score) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, score);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // to_chars writes 12.0 as "12", so ".0" is added; "inf", "nan" and exponent forms such as
    // "1e+20" are left alone.
    if (std::isfinite(score) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace kestrova
