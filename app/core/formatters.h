#pragma once

#include <QString>

#include <optional>

namespace kestrova {

// A form validator for e-mail fields: no error for a valid address, else "E-mail inválido".
std::optional<QString> emailIsValid(const QString& text);

// Coins as money text without currency sign: 0.05 per coin, two decimals, decimal comma, no
// grouping ("617,25" for 12345). Computed in whole cents.
QString coinToBRL(qint64 coins);

}  // namespace kestrova
