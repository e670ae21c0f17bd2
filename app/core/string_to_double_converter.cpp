/*
 * Converts doubles to and from the wire's decimal text. decimalText takes the shortest round-trip
 * digits from std::to_chars and lays them out in plain or exponent form. parseDecimalText checks
 * the grammar by hand before handing the ASCII body to std::from_chars, and works out itself which
 * way an out-of-range value went. The JSON converter reads numbers directly, reads text through
 * parseDecimalText, and falls back to 1.0.
 */
#include "core/string_to_double_converter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kestrova {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether a mantissa and exponent that overflow a double lie above its range (else below it).
bool overflowsUpward(const std::string& body) {
    long long exponent = 0;
    // The body has already passed parseDecimalText's grammar, so only digits follow the marker and
    // its optional sign.
    const std::size_t e = body.find_first_of("eE");
    if (e != std::string::npos) {
        std::size_t i = e + 1;
        const bool negative = i < body.size() && body[i] == '-';
        if (i < body.size() && (body[i] == '-' || body[i] == '+'))
            ++i;
        for (; i < body.size(); ++i)
            exponent = std::min(exponent * 10 + (body[i] - '0'), 1'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    const std::string mantissa = body.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::size_t integerDigits = point == std::string::npos ? mantissa.size() : point;
    const std::size_t firstNonZero = mantissa.find_first_of("123456789");
    // An all-zero mantissa counts as below the range.
    if (firstNonZero == std::string::npos)
        return false;
    // The power of ten of the leading digit, plus one: "123.4" gives 3 and "0.005" gives -(4 - 1 -
    // 1) = -2, the index skipping the point. With the exponent added, "5e400" gives 401 and so
    // infinity, while "1e-400" gives -399 and so zero.
    const long long magnitude = firstNonZero < integerDigits
                                    ? static_cast<long long>(integerDigits - firstNonZero)
                                    : -static_cast<long long>(firstNonZero - integerDigits - 1);
    return magnitude + exponent > 0;
}

}  // namespace

QString decimalText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    char buffer[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // e.g. "1.5e+00".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits;
    // Keeps only the mantissa digits, so the sign and the point drop out.
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] >= '0' && scientific[i] <= '9')
            digits += scientific[i];
    }
    const int exponent = std::stoi(scientific.substr(e + 1));
    const int k = static_cast<int>(digits.size());
    // Example: 12.25 is "1.225e+01", so digits "1225", k = 4 and n = 2.
    const int n = exponent + 1;  // digits before the point

    // Built by appending in place: GCC 12 warns falsely (-Wstringop-overflow) on a literal
    // added to a temporary string.
    std::string text = value < 0 ? "-" : "";
    // A whole number up to 21 digits: 2.0 has digits "2" and n = 1, giving "2" + ".0"; 1e20 has n
    // = 21 and gets twenty zeros before ".0".
    if (k <= n && n <= 21) {
        text += digits;
        text.append(static_cast<std::size_t>(n - k), '0');
        text += ".0";
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12.25 gives "12" + "." + "25".
        text.append(digits, 0, static_cast<std::size_t>(n));
        text += '.';
        text.append(digits, static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-n), '0');
        text += digits;
    } else {
        // The exponent form, from n = 22 (1e21) and n = -6 (1e-7); a single digit takes no point,
        // giving "1e+21" and "1e-7".
        text += digits.front();
        if (k > 1) {
            text += '.';
            text.append(digits, 1);
        }
        // n - 1 is the scientific exponent again.
        text += n - 1 >= 0 ? "e+" : "e-";
        text += std::to_string(std::abs(n - 1));
    }
    return QString::fromStdString(text);
}

std::optional<double> parseDecimalText(QStringView text) {
    // Blanks at both ends are dropped before anything is read.
    text = text.trimmed();
    bool negative = false;
    // The sign is taken before NaN too, so "-NaN" reads as NaN and "-Infinity" as minus infinity.
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    // The words match exactly and by case; "nan" or "inf" fall through to the digit grammar and
    // are refused.
    if (text == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("Infinity"))
        return sign * std::numeric_limits<double>::infinity();

    // digits [. digits] or . digits, then an optional exponent; nothing else.
    qsizetype i = 0;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and an empty text
    // are refused.
    qsizetype mantissaDigits = 0;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i, ++exponentDigits;
        // An exponent marker needs at least one digit: "1e" and "1e+" are refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over (a second point, letters, inner blanks) refuses the whole text.
    if (i != text.size())
        return std::nullopt;

    // Only ASCII remains after the checks, so the Latin-1 conversion keeps every character.
    const std::string body = text.toLatin1().toStdString();
    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    // On a range error from_chars leaves the value unset, so the direction is read from the text:
    // too large gives infinity, too small gives zero.
    if (result.ec == std::errc::result_out_of_range)
        value = overflowsUpward(body) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc() || result.ptr != body.data() + body.size())
        return std::nullopt;
    // The sign is applied last, so "-0" and "-1e-400" both give -0.0.
    return sign * value;
}

double StringToDoubleConverter::fromJson(const Json& value) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return parseDecimalText(QString::fromStdString(value.get_ref<const std::string&>())).value_or(1.0);
    return 1.0;
}

QString StringToDoubleConverter::toJson(double value) {
    return decimalText(value);
}

}  // namespace kestrova
