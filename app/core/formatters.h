#pragma once

#include "core/date_time.h"

#include <QString>

#include <optional>

namespace kestrova {

// A form validator for e-mail fields: no error for a valid address, else "E-mail inválido".
std::optional<QString> emailIsValid(const QString& text);

// Coins as money text without currency sign: 0.05 per coin, two decimals, decimal comma, no
// grouping ("617,25" for 12345). Computed in whole cents.
QString coinToBRL(qint64 coins);
// Whole cents as money text without currency sign: "12,50" for 1250. No grouping.
QString centsToBRL(qint64 cents);

// A battle score as the shortest decimal text that reads back as the same number, always with a
// fraction part: "0.0", "12.0", "135.452".
QString scoreText(double score);

// A date typed as day/month/year ("29/02/2000") as that calendar day (midnight UTC). Throws
// std::invalid_argument("Data inválida") unless there are exactly three whole numbers that name
// a real date: no 31st of February rolled over into March.
DateTime toDateTime(const QString& text);

}  // namespace kestrova
