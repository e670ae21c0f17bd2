/*
 * Reads integers and birth dates that the back end sends in loose forms. parseIntegerText handles
 * the text shared by toInt and the birth-date reader: trimming, sign, an optional hexadecimal
 * prefix and an overflow check against 64 bits. toInt gives none instead of failing, while
 * BirthdateConverter throws DecodeError and confirms the calendar kept the given day, month and
 * year.
 */
#include "models/converters.h"

#include "core/decode_error.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace kestrova {

namespace {

[[noreturn]] void throwInvalidDate() {
    throw DecodeError(DecodeError::Kind::BadBirthdate, QStringLiteral("Data inválida"));
}

// Letters count only in base 16, in either case; anything else gives -1.
int digitValue(QChar c, int base) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int64_t> parseIntegerText(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    int base = 10;
    // Requiring more than two characters stops a bare "0x" from becoming an empty hexadecimal
    // number; it then fails as decimal on the 'x'.
    if (text.size() > 2 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return std::nullopt;

    // Magnitudes up to 2^63, the size of the most negative integer.
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        // The check runs before multiplying, so magnitude*base+digit never passes 2^63. Decimal
        // 9223372036854775808 reaches the limit exactly and passes here, and only a minus sign
        // lets it through below.
        if (magnitude > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base))
            return std::nullopt;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    // 2^63 fits only as the most negative value; negating it as an int64 would overflow, so that
    // value is returned directly.
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    if (magnitude == limit)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> toInt(const Json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) {
        // Truncation is toward zero, so 2.9 gives 2 and -2.9 gives -2; NaN fails both comparisons
        // below and gives none.
        const double truncated = std::trunc(value.get<double>());
        // 2^63 is the first double past the integer range.
        if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
            return std::nullopt;
        return static_cast<std::int64_t>(truncated);
    }
    if (value.is_string())
        return parseIntegerText(QString::fromStdString(value.get_ref<const std::string&>()));
    return std::nullopt;
}

QString padInt(std::int64_t number, int width) {
    return QString::number(number).rightJustified(width, QLatin1Char('0'));
}

std::optional<DateTime> BirthdateConverter::fromJson(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("A birth date must be text"));

    const QStringList pieces = QString::fromStdString(value.get_ref<const std::string&>()).split(QLatin1Char('-'));
    if (pieces.size() != 3)
        throwInvalidDate();
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        // A leading minus on the year adds an empty first piece, so "-1990-01-05" fails the count
        // of three above.
        const std::optional<std::int64_t> number = parseIntegerText(pieces[i]);
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
            throwInvalidDate();
        numbers[i] = static_cast<int>(*number);
    }
    DateParts parts;
    parts.year = numbers[0];
    parts.month = numbers[1];
    parts.day = numbers[2];
    const std::optional<DateTime> date = DateTime::fromParts(parts, false);
    if (!date)
        throwInvalidDate();
    // Rebuilding the parts and comparing them catches a date such as 2021-02-30 if fromParts moved
    // it to another day instead of failing.
    const DateParts built = date->parts();
    if (built.year != parts.year || built.month != parts.month || built.day != parts.day)
        throwInvalidDate();
    return date;
}

Json BirthdateConverter::toJson(const std::optional<DateTime>& date) {
    if (!date)
        return nullptr;
    const DateParts parts = date->parts();
    // padInt never truncates, so a year above 9999 writes all of its digits.
    const QString text =
        padInt(parts.year, 4) + QLatin1Char('-') + padInt(parts.month, 2) + QLatin1Char('-') + padInt(parts.day, 2);
    return text.toStdString();
}

}  // namespace kestrova
