/*
 * Defines a codec for each plain value type and the per-record machinery that drives the field
 * lists. A Codec is five function pointers: read, write, equal, hash and text. RecordSchema walks
 * its fields in declaration order and hands each one the object's value for its key, with absent
 * and null both passed as nullptr. Each field applies its presence rule and then its codec. Hashes
 * are combined through mixHash, and the common ValueField kinds are instantiated here once for the
 * header's extern declarations.
 */
#include "models/record_schema.h"

#include "core/string_to_double_converter.h"
#include "models/converters.h"
#include "models/record_page.h"

#include <QHashFunctions>

#include <cmath>
#include <cstring>

namespace kestrova {

namespace schema {

namespace {

// Gives "Record.key: message", which every read failure below uses.
QString located(const Where& where, const QString& message) {
    return QStringLiteral("%1.%2: %3").arg(QString::fromUtf8(where.record), QString::fromUtf8(where.key), message);
}

// Every number type falls to the default branch.
const char* kindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a flag";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// Multiplying by an odd constant in unsigned arithmetic wraps without undefined behaviour and
// spreads nearby integers far apart.
std::size_t hashInteger(std::int64_t value) {
    return static_cast<std::size_t>(static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15ULL);
}

// 0.0 and -0.0 compare equal but differ in bits, so -0.0 is folded to 0.0 first. Every NaN gets
// one fixed hash, which matches decimalsEqual treating any two NaNs as equal.
std::size_t hashDecimal(double value) {
    if (value == 0)
        value = 0;  // -0.0 equals 0.0
    if (std::isnan(value))
        return 0x7FF8;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<std::size_t>(bits * 0xFF51AFD7ED558CCDULL);
}

// Treating NaN as equal to NaN lets a record holding NaN equal itself, which keeps equal and hash
// consistent.
bool decimalsEqual(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// get_ref throws unless the value is a string, so each caller checks is_string first.
QString textOf(const Json& value) {
    return QString::fromStdString(value.get_ref<const std::string&>());
}

template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}

template <class T>
QString textOfValue(const T& value) {
    return value.toString();
}

// Integers.
void readInteger(const Json& value, std::int64_t& out, const Where& where) {
    // The type is checked first, so a text reports WrongType. A number that toInt rejects reports
    // OutOfRange instead.
    if (!value.is_number())
        throwWrongType(where, "a number", value);
    const std::optional<std::int64_t> number = toInt(value);
    if (!number)
        throw DecodeError(DecodeError::Kind::OutOfRange, located(where, QStringLiteral("number out of range")));
    out = *number;
}
Json writeInteger(const std::int64_t& value) {
    return value;
}
std::size_t hashIntegerRef(const std::int64_t& value) {
    return hashInteger(value);
}
QString integerText(const std::int64_t& value) {
    return QString::number(value);
}

// Decimals.
void readDecimal(const Json& value, double& out, const Where& where) {
    if (!value.is_number())
        throwWrongType(where, "a number", value);
    // get<double> also accepts integer and unsigned JSON numbers.
    out = value.get<double>();
}
Json writeDecimal(const double& value) {
    return value;
}
bool decimalsEqualRef(const double& a, const double& b) {
    return decimalsEqual(a, b);
}
std::size_t hashDecimalRef(const double& value) {
    return hashDecimal(value);
}
QString decimalTextRef(const double& value) {
    return decimalText(value);
}

// Money.
void readMoney(const Json& value, Money& out, const Where& where) {
    // A string that Money::fromJson rejects counts as the wrong type, while a rejected number
    // counts as out of range.
    if (!value.is_number() && !value.is_string())
        throwWrongType(where, "a number", value);
    const std::optional<Money> amount = Money::fromJson(value);
    if (!amount)
        throw DecodeError(value.is_string() ? DecodeError::Kind::WrongType : DecodeError::Kind::OutOfRange,
                          located(where, value.is_string() ? QStringLiteral("not an amount of money")
                                                           : QStringLiteral("amount out of range")));
    out = *amount;
}
Json writeMoney(const Money& value) {
    return value.toJson();
}
std::size_t hashMoney(const Money& value) {
    // Hashes through the cents count, the same way an integer field is hashed.
    return hashInteger(value.cents());
}
QString moneyText(const Money& value) {
    return value.text();
}

// Texts.
void readText(const Json& value, QString& out, const Where& where) {
    if (!value.is_string())
        throwWrongType(where, "a text", value);
    // Within a recordsInPage call, equal texts across rows come back as one shared copy.
    out = SharedTexts::shared(textOf(value));
}
Json writeText(const QString& value) {
    return value.toStdString();
}
std::size_t hashText(const QString& value) {
    return qHash(value);
}
QString textText(const QString& value) {
    return value;
}

// Flags.
void readFlag(const Json& value, bool& out, const Where& where) {
    if (!value.is_boolean())
        throwWrongType(where, "true or false", value);
    out = value.get<bool>();
}
Json writeFlag(const bool& value) {
    return value;
}
std::size_t hashFlag(const bool& value) {
    // Two fixed, distinct values, one for true and one for false.
    return value ? 0x7472 : 0x6661;
}
QString flagText(const bool& value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Date-times.
void readDateTime(const Json& value, DateTime& out, const Where& where) {
    if (!value.is_string())
        throwWrongType(where, "an ISO-8601 text", value);
    const std::optional<DateTime> parsed = DateTime::parse(textOf(value));
    if (!parsed) {
        throw DecodeError(DecodeError::Kind::BadDateTime,
                          located(where, QStringLiteral("\"%1\" is not an ISO-8601 date-time").arg(textOf(value))));
    }
    out = *parsed;
}
Json writeDateTime(const DateTime& value) {
    return value.toIso8601String().toStdString();
}
std::size_t hashDateTime(const DateTime& value) {
    return value.hash();
}

// A key that always carries null.
void readNone(const Json& value, std::nullptr_t&, const Where& where) {
    // Only a present, non-null value reaches a codec's read, so any value given for this key
    // fails.
    throwWrongType(where, "null", value);
}
Json writeNone(const std::nullptr_t&) {
    return nullptr;
}
bool noneEqual(const std::nullptr_t&, const std::nullptr_t&) {
    return true;
}
std::size_t hashNone(const std::nullptr_t&) {
    return 0x6E6F6E65;
}
QString noneText(const std::nullptr_t&) {
    return QStringLiteral("null");
}

// Loose integers.
void readLooseInteger(const Json& value, std::optional<std::int64_t>& out, const Where&) {
    // Never throws: anything toInt rejects becomes none, whatever its JSON type.
    out = toInt(value);
}
Json writeLooseInteger(const std::optional<std::int64_t>& value) {
    return value ? Json(*value) : Json(nullptr);
}
std::size_t hashLooseInteger(const std::optional<std::int64_t>& value) {
    return value ? hashInteger(*value) : 0x6E6F6E65;
}
QString looseIntegerText(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

// Birth dates.
void readBirthdate(const Json& value, DateTime& out, const Where& where) {
    // The converter is reached only for strings. Anything else fails here as the wrong type.
    if (!value.is_string())
        throwWrongType(where, "a text", value);
    out = *BirthdateConverter::fromJson(value);
}
Json writeBirthdate(const DateTime& value) {
    return BirthdateConverter::toJson(value);
}

// Multipliers.
void readMultiplier(const Json& value, double& out, const Where&) {
    // There is no type check here, so StringToDoubleConverter alone decides what is accepted.
    out = StringToDoubleConverter::fromJson(value);
}
Json writeMultiplier(const double& value) {
    return StringToDoubleConverter::toJson(value).toStdString();
}

// Raw JSON.
void readRawValue(const Json& value, RawJson& out, const Where&) {
    // Any JSON value is accepted. rawList and rawMap add a shape check before keeping the value.
    out = RawJson(value);
}
void readRawList(const Json& value, RawJson& out, const Where& where) {
    if (!value.is_array())
        throwWrongType(where, "a list", value);
    out = RawJson(value);
}
void readRawMap(const Json& value, RawJson& out, const Where& where) {
    if (!value.is_object())
        throwWrongType(where, "an object", value);
    out = RawJson(value);
}
Json writeRaw(const RawJson& value) {
    return value.json();
}
std::size_t hashRaw(const RawJson& value) {
    return value.hash();
}

// The first element that is not an object fails the whole field. The message names the key, not
// the element's index.
void readRawMapList(const Json& value, std::vector<RawJson>& out, const Where& where) {
    if (!value.is_array())
        throwWrongType(where, "a list", value);
    out.reserve(value.size());
    for (const Json& element : value) {
        if (!element.is_object())
            throwWrongType(where, "a list of objects", element);
        out.emplace_back(element);
    }
}
Json writeRawMapList(const std::vector<RawJson>& list) {
    Json array = Json::array();
    for (const RawJson& element : list)
        array.push_back(element.json());
    return array;
}
std::size_t hashRawMapList(const std::vector<RawJson>& list) {
    // The seed starts from the length, and the mixing depends on order, so [a, b] and [b, a]
    // usually hash differently.
    std::size_t seed = list.size();
    for (const RawJson& element : list)
        seed = mixHash(seed, element.hash());
    return seed;
}
QString rawMapListText(const std::vector<RawJson>& list) {
    QStringList parts;
    for (const RawJson& element : list)
        parts << element.toString();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

// Example: "Player.score: expected a number, got a text".
[[noreturn]] void throwWrongType(const Where& where, const char* expected, const Json& got) {
    throw DecodeError(
        DecodeError::Kind::WrongType,
        located(
            where,
            QStringLiteral("expected %1, got %2").arg(QString::fromUtf8(expected), QString::fromUtf8(kindOf(got)))));
}

// Example: Player: required key "score" is absent or null.
[[noreturn]] void throwMissingKey(const Where& where) {
    throw DecodeError(DecodeError::Kind::MissingKey,
                      QStringLiteral("%1: required key \"%2\" is absent or null")
                          .arg(QString::fromUtf8(where.record), QString::fromUtf8(where.key)));
}

// The result depends on order, so the field sequence affects the record's hash.
std::size_t mixHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

// The pointers follow Codec's member order: read, write, equal, hash, text.
const Codec<std::int64_t> integer{&readInteger, &writeInteger, &same<std::int64_t>, &hashIntegerRef, &integerText};
const Codec<double> decimal{&readDecimal, &writeDecimal, &decimalsEqualRef, &hashDecimalRef, &decimalTextRef};
const Codec<Money> money{&readMoney, &writeMoney, &same<Money>, &hashMoney, &moneyText};
const Codec<QString> text{&readText, &writeText, &same<QString>, &hashText, &textText};
const Codec<bool> flag{&readFlag, &writeFlag, &same<bool>, &hashFlag, &flagText};
const Codec<DateTime> dateTime{&readDateTime, &writeDateTime, &same<DateTime>, &hashDateTime, &textOfValue<DateTime>};
const Codec<std::nullptr_t> none{&readNone, &writeNone, &noneEqual, &hashNone, &noneText};
const Codec<std::optional<std::int64_t>> looseInteger{
    &readLooseInteger, &writeLooseInteger, &same<std::optional<std::int64_t>>, &hashLooseInteger, &looseIntegerText};
// Shares dateTime's equality, hash and text, and differs only in how the value is read and
// written.
const Codec<DateTime> birthdate{&readBirthdate, &writeBirthdate, &same<DateTime>, &hashDateTime,
                                &textOfValue<DateTime>};
// Shares decimal's NaN-aware equality, hash and text. Only reading and writing go through
// StringToDoubleConverter.
const Codec<double> multiplier{&readMultiplier, &writeMultiplier, &decimalsEqualRef, &hashDecimalRef, &decimalTextRef};
const Codec<RawJson> rawValue{&readRawValue, &writeRaw, &same<RawJson>, &hashRaw, &textOfValue<RawJson>};
const Codec<RawJson> rawList{&readRawList, &writeRaw, &same<RawJson>, &hashRaw, &textOfValue<RawJson>};
const Codec<RawJson> rawMap{&readRawMap, &writeRaw, &same<RawJson>, &hashRaw, &textOfValue<RawJson>};
const Codec<std::vector<RawJson>> rawMapList{&readRawMapList, &writeRawMapList, &same<std::vector<RawJson>>,
                                             &hashRawMapList, &rawMapListText};

// Each line here matches an extern declaration in the header, so the records' own files link to
// these instead of compiling them again.
template class ValueField<std::int64_t, std::int64_t>;
template class ValueField<std::optional<std::int64_t>, std::int64_t>;
template class ValueField<std::optional<std::int64_t>, std::optional<std::int64_t>>;
template class ValueField<double, double>;
template class ValueField<std::optional<double>, double>;
template class ValueField<QString, QString>;
template class ValueField<std::optional<QString>, QString>;
template class ValueField<bool, bool>;
template class ValueField<std::optional<bool>, bool>;
template class ValueField<DateTime, DateTime>;
template class ValueField<std::optional<DateTime>, DateTime>;
template class ValueField<std::optional<Money>, Money>;
template class ValueField<std::optional<RawJson>, RawJson>;
template class ValueField<std::optional<std::vector<RawJson>>, std::vector<RawJson>>;
template class ValueField<std::nullptr_t, std::nullptr_t>;

}  // namespace schema

// Takes ownership of the raw pointers made by field(...), and _fields points at this schema's own
// list.
RecordSchema::RecordSchema(const char* typeName, std::initializer_list<schema::FieldBase*> fields)
    : _typeName(typeName), _fields(&_own) {
    _own.reserve(fields.size());
    for (schema::FieldBase* field : fields)
        _own.emplace_back(field);
}

// _own stays empty and _fields points into sameFieldsAs's list, so that schema must outlive this
// one.
RecordSchema::RecordSchema(const char* typeName, const RecordSchema& sameFieldsAs)
    : _typeName(typeName), _fields(sameFieldsAs._fields) {}

RecordSchema::~RecordSchema() = default;

// Fields are read in declaration order and the first failure throws, leaving earlier members
// already set. fields must point at the struct type that the MemberFields were built for, since
// each casts it back.
void RecordSchema::read(const Json& object, void* fields) const {
    if (!object.is_object()) {
        throw DecodeError(DecodeError::Kind::WrongType,
                          QStringLiteral("%1: expected an object, got %2")
                              .arg(QString::fromUtf8(_typeName), QString::fromUtf8(schema::kindOf(object))));
    }
    for (const auto& field : *_fields) {
        const auto found = object.find(field->key);
        const Json* value = found == object.end() || found->is_null() ? nullptr : &*found;
        field->read(value, fields, schema::Where{_typeName, field->key});
    }
}

Json RecordSchema::write(const void* fields) const {
    // Every field is written, and an empty optional is written as null, so the output holds all
    // keys.
    Json object = Json::object();
    for (const auto& field : *_fields)
        object.emplace(field->key, field->write(fields));
    return object;
}

// Stops at the first field whose codec reports a difference.
bool RecordSchema::equal(const void* a, const void* b) const {
    for (const auto& field : *_fields) {
        if (!field->equal(a, b))
            return false;
    }
    return true;
}

std::size_t RecordSchema::hash(const void* fields) const {
    // Seeding with the type name makes two types that share one field list hash differently for
    // the same values.
    std::size_t seed = qHash(QLatin1String(_typeName));
    for (const auto& field : *_fields)
        seed = schema::mixHash(seed, field->hash(fields));
    return seed;
}

// Example: Player(name: Ann, token: <redacted>). A redacted field that holds no value still prints
// null, so its absence stays visible.
QString RecordSchema::text(const void* fields) const {
    QString text = QString::fromUtf8(_typeName) + QLatin1Char('(');
    bool first = true;
    for (const auto& field : *_fields) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        text += QString::fromUtf8(field->name) + QStringLiteral(": ");
        text += field->redacted && !field->holdsNone(fields) ? QStringLiteral("<redacted>") : field->text(fields);
    }
    return text + QLatin1Char(')');
}

}  // namespace kestrova
