#pragma once

#include "core/json.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kestrova {

// A decimal's text as the wire and the logs give it: the shortest digits that read back as the same
// number, the exponent form from 1e21 upwards and below 1e-6, ".0" after a whole number
// (2.0, 1.5, 1e+21, 1e-7, NaN, Infinity).
QString decimalText(double value);

// The standard decimal reading: blanks around it, an optional sign, then NaN, Infinity or digits
// with an optional point, fraction and exponent. The point is the only decimal separator.
std::optional<double> parseDecimalText(QStringView text);

// A decimal that travels as text; the extra missions' multiplier.
class StringToDoubleConverter {
public:
    // Any JSON value; null stands for an absent key. Text that reads as a decimal and JSON numbers
    // give their value; everything else gives 1.0.
    static double fromJson(const Json& value);
    static QString toJson(double value);
};

}  // namespace kestrova
