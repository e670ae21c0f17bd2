#pragma once

#include "core/date_time.h"
#include "core/json.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kestrova {

// A loose integer, for numbers the back end sends either as numbers or as text. JSON null gives
// none; a number its integer part (toward zero); a text that reads as an integer (blanks around,
// an optional sign, decimal digits or "0x" and hexadecimal digits) its value; anything else none.
// Never fails.
std::optional<std::int64_t> toInt(const Json& value);

// The integer reading of toInt for a text; none when it does not read or does not fit.
std::optional<std::int64_t> parseIntegerText(QStringView text);

// The number's decimal text, padded on the left with "0" up to `width`; never cut.
QString padInt(std::int64_t number, int width);

// Birth dates travel as year-month-day text: read from any three integers joined by "-" that name
// a real calendar date (held at local midnight), written as 1990-01-05.
class BirthdateConverter {
public:
    // JSON null gives none. A value that is not text fails with a type error; a text that names no
    // real date fails with "Data inválida".
    static std::optional<DateTime> fromJson(const Json& value);
    static Json toJson(const std::optional<DateTime>& date);
};

}  // namespace kestrova
