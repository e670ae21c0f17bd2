/*
 * Gives raw JSON value semantics that ignore representation: deep equality, a hash consistent with
 * it and a readable text form, which RawJson then wraps. Equality compares any two numbers by
 * value and treats objects as unordered key sets. The hash sends every number through a double and
 * sums object entries, so equal values hash alike, and NaN matches NaN in both. RawJson holds its
 * tree behind a shared pointer, so copies are cheap and comparison can stop early on identity.
 */
#include "models/raw_json.h"

#include "core/string_to_double_converter.h"

#include <QHashFunctions>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestrova {

namespace {

// Folds a value into a running seed using shifts of the seed, so the order in which values are
// folded changes the result.
std::size_t mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashDouble(double value) {
    // Assigning +0 replaces -0.0, so both give the same bit pattern below.
    if (value == 0)
        value = 0;  // -0.0 and 0.0 are equal
    // Every NaN hashes to one constant, matching numbersEqual, which treats any two NaNs as equal.
    if (std::isnan(value))
        return 0x7FF8;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<std::size_t>(bits * 0xFF51AFD7ED558CCDULL);
}

bool isInteger(const Json& v) {
    return v.is_number_integer() || v.is_number_unsigned();
}

bool numbersEqual(const Json& a, const Json& b) {
    if (isInteger(a) && isInteger(b)) {
        if (a.is_number_unsigned() && b.is_number_unsigned())
            return a.get<std::uint64_t>() == b.get<std::uint64_t>();
        // In a mixed signed and unsigned pair, a negative signed value never matches. For example,
        // -1 against 18446744073709551615 is unequal even though the bits match.
        if (a.is_number_unsigned() || b.is_number_unsigned()) {
            const Json& u = a.is_number_unsigned() ? a : b;
            const Json& s = a.is_number_unsigned() ? b : a;
            const auto signedValue = s.get<std::int64_t>();
            return signedValue >= 0 && static_cast<std::uint64_t>(signedValue) == u.get<std::uint64_t>();
        }
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    }
    // At least one side is a float, so both compare as doubles, and 1 equals 1.0.
    const double x = a.get<double>();
    const double y = b.get<double>();
    return x == y || (std::isnan(x) && std::isnan(y));
}

}  // namespace

bool jsonDeepEquals(const Json& a, const Json& b) {
    // Numbers are checked before the type test because integer, unsigned and float are distinct
    // JSON types.
    if (a.is_number() && b.is_number())
        return numbersEqual(a, b);
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!jsonDeepEquals(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // The sizes already match, so finding every key of a in b is enough to prove the key sets
        // equal.
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !jsonDeepEquals(it.value(), *other))
                return false;
        }
        return true;
    }
    // Null, boolean and string compare with the library's own equality.
    return a == b;
}

std::size_t jsonDeepHash(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return 0x6E756C6C;
        case Json::value_t::boolean:
            return value.get<bool>() ? 0x74727565 : 0x66616C73;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // Through the decimal value, so that 1 and 1.0, which compare equal, hash alike.
            return hashDouble(value.get<double>());
        case Json::value_t::string:
            return std::hash<std::string>()(value.get_ref<const std::string&>());
        // Arrays fold in order, so [1, 2] and [2, 1] generally hash differently.
        case Json::value_t::array: {
            std::size_t seed = 0xA7;
            for (const Json& element : value)
                seed = mix(seed, jsonDeepHash(element));
            return seed;
        }
        case Json::value_t::object: {
            // Summed per entry, so that the order of the keys does not matter.
            std::size_t sum = 0x0B;
            for (auto it = value.begin(); it != value.end(); ++it)
                sum += mix(std::hash<std::string>()(it.key()), jsonDeepHash(it.value()));
            return sum;
        }
        default:
            return 0;
    }
}

QString jsonValueText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return QStringLiteral("null");
        case Json::value_t::boolean:
            return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        case Json::value_t::number_integer:
            return QString::number(value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return QString::number(value.get<std::uint64_t>());
        case Json::value_t::number_float:
            // Floats go through decimalText rather than the library's own serialisation.
            return decimalText(value.get<double>());
        case Json::value_t::string:
            return QString::fromStdString(value.get_ref<const std::string&>());
        case Json::value_t::array: {
            QStringList parts;
            for (const Json& element : value)
                parts << jsonValueText(element);
            return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        case Json::value_t::object: {
            QStringList parts;
            for (auto it = value.begin(); it != value.end(); ++it)
                parts << QString::fromStdString(it.key()) + QStringLiteral(": ") + jsonValueText(it.value());
            return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
        }
        default:
            return QString();
    }
}

RawJson::RawJson() : _value(std::make_shared<const Json>()) {}

RawJson::RawJson(Json value) : _value(std::make_shared<const Json>(std::move(value))) {}

bool RawJson::operator==(const RawJson& other) const {
    // Pointer equality comes first: copies share one tree, so comparing a value with its own copy
    // skips the deep walk.
    return _value == other._value || jsonDeepEquals(*_value, *other._value);
}

std::size_t RawJson::hash() const {
    return jsonDeepHash(*_value);
}

QString RawJson::toString() const {
    return jsonValueText(*_value);
}

}  // namespace kestrova
