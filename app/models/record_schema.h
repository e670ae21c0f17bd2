#pragma once

// The machinery behind every record's field list. Included only by the records' own .cpp files,
// where each field list lives, so that the templates here are not compiled in every user.

#include "core/date_time.h"
#include "core/money.h"
#include "core/enum_traits.h"
#include "core/decode_error.h"
#include "models/raw_json.h"
#include "models/record.h"
#include "models/text_map.h"

#include <QHashFunctions>
#include <QStringList>

#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kestrova {

namespace schema {

// Where a value is read, for the failure's message.
struct Where {
    const char* record;
    const char* key;
};

[[noreturn]] void throwWrongType(const Where& where, const char* expected, const Json& got);
std::size_t mixHash(std::size_t seed, std::size_t value);

// How one type of value is read (present and not null), written, compared, hashed and printed.
template <class T>
struct Codec {
    void (*read)(const Json& value, T& out, const Where& where);
    Json (*write)(const T& value);
    bool (*equal)(const T& a, const T& b);
    std::size_t (*hash)(const T& value);
    QString (*text)(const T& value);
};

// The plain types.
extern const Codec<std::int64_t> integer;  // any JSON number, truncated toward zero
extern const Codec<double> decimal;        // any JSON number
extern const Codec<QString> text;          // JSON strings only
extern const Codec<bool> flag;             // JSON true or false only
extern const Codec<DateTime> dateTime;     // ISO-8601 text
extern const Codec<Money> money;           // a JSON number or numeric text, in whole cents
extern const Codec<std::nullptr_t> none;   // a key that always carries null

// The special rules.
extern const Codec<std::optional<std::int64_t>> looseInteger;  // toInt: a number or integer text, else none
extern const Codec<DateTime> birthdate;                        // BirthdateConverter
extern const Codec<double> multiplier;                         // StringToDoubleConverter
extern const Codec<RawJson> rawValue;                          // any JSON value, kept as it came
extern const Codec<RawJson> rawList;                           // a JSON array, kept as it came
extern const Codec<RawJson> rawMap;                            // a JSON object, kept as it came
extern const Codec<std::vector<RawJson>> rawMapList;           // a JSON array of objects

template <class T>
concept RecordType = requires(const T& record, const Json& json) {
    T::fromJson(json);
    record.toJson();
    record.hashCode();
    record.toString();
};

template <class R>
struct NestedOps {
    static void read(const Json& value, R& out, const Where& where) {
        if (!value.is_object())
            throwWrongType(where, "an object", value);
        out = R::fromJson(value);
    }
    static Json write(const R& value) { return value.toJson(); }
    static bool equal(const R& a, const R& b) { return a == b; }
    static std::size_t hash(const R& value) { return value.hashCode(); }
    static QString text(const R& value) { return value.toString(); }
};

template <class R>
struct NestedListOps {
    static void read(const Json& value, std::vector<R>& out, const Where& where) {
        if (!value.is_array())
            throwWrongType(where, "a list", value);
        out.reserve(value.size());
        for (const Json& element : value) {
            if (!element.is_object())
                throwWrongType(where, "a list of objects", element);
            out.push_back(R::fromJson(element));
        }
    }
    static Json write(const std::vector<R>& list) {
        Json array = Json::array();
        for (const R& element : list)
            array.push_back(element.toJson());
        return array;
    }
    static bool equal(const std::vector<R>& a, const std::vector<R>& b) { return a == b; }
    static std::size_t hash(const std::vector<R>& list) {
        std::size_t seed = list.size();
        for (const R& element : list)
            seed = mixHash(seed, element.hashCode());
        return seed;
    }
    static QString text(const std::vector<R>& list) {
        QStringList parts;
        for (const R& element : list)
            parts << element.toString();
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
};

template <class R>
struct NestedListMapOps {
    using Map = TextMap<std::vector<R>>;
    static void read(const Json& value, Map& out, const Where& where) {
        if (!value.is_object())
            throwWrongType(where, "an object", value);
        std::vector<typename Map::Entry> entries;
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::vector<R> list;
            NestedListOps<R>::read(it.value(), list, where);
            entries.emplace_back(QString::fromStdString(it.key()), std::move(list));
        }
        out = Map(std::move(entries));
    }
    static Json write(const Map& map) {
        Json object = Json::object();
        for (const auto& [key, list] : map)
            object.emplace(key.toStdString(), NestedListOps<R>::write(list));
        return object;
    }
    static bool equal(const Map& a, const Map& b) { return a == b; }
    static std::size_t hash(const Map& map) {
        std::size_t sum = map.size();  // summed per entry: the order of the keys does not matter
        for (const auto& [key, list] : map)
            sum += mixHash(qHash(key), NestedListOps<R>::hash(list));
        return sum;
    }
    static QString text(const Map& map) {
        QStringList parts;
        for (const auto& [key, list] : map)
            parts << key + QStringLiteral(": ") + NestedListOps<R>::text(list);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
};

template <class E>
struct EnumOps {
    static void read(const Json& value, E& out, const Where& where) {
        if (!value.is_string())
            throwWrongType(where, "a text", value);
        out = enumFromWireText<E>(QString::fromStdString(value.get_ref<const std::string&>()));
    }
    static Json write(const E& value) { return wireText(value).toStdString(); }
    static bool equal(const E& a, const E& b) { return a == b; }
    static std::size_t hash(const E& value) { return static_cast<std::size_t>(value) * 0x9E3779B97F4A7C15ULL; }
    static QString text(const E& value) { return enumText(value); }
};

template <class Ops, class T>
inline constexpr Codec<T> codecOf{&Ops::read, &Ops::write, &Ops::equal, &Ops::hash, &Ops::text};

template <class R>
inline constexpr const Codec<R>& nested = codecOf<NestedOps<R>, R>;
template <class R>
inline constexpr const Codec<std::vector<R>>& nestedList = codecOf<NestedListOps<R>, std::vector<R>>;
template <class R>
inline constexpr const Codec<TextMap<std::vector<R>>>& nestedListMap =
    codecOf<NestedListMapOps<R>, TextMap<std::vector<R>>>;
template <class E>
inline constexpr const Codec<E>& enumeration = codecOf<EnumOps<E>, E>;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct RecordListOf {
    using type = void;
};
template <RecordType R>
struct RecordListOf<std::vector<R>> {
    using type = R;
};

template <class T>
struct RecordListMapOf {
    using type = void;
};
template <RecordType R>
struct RecordListMapOf<TextMap<std::vector<R>>> {
    using type = R;
};

// The codec a field of type T takes unless its list names another.
template <class T>
const Codec<T>& defaultCodec() {
    if constexpr (std::is_same_v<T, std::int64_t>)
        return integer;
    else if constexpr (std::is_same_v<T, double>)
        return decimal;
    else if constexpr (std::is_same_v<T, QString>)
        return text;
    else if constexpr (std::is_same_v<T, bool>)
        return flag;
    else if constexpr (std::is_same_v<T, DateTime>)
        return dateTime;
    else if constexpr (std::is_same_v<T, Money>)
        return money;
    else if constexpr (std::is_same_v<T, std::nullptr_t>)
        return none;
    else if constexpr (std::is_enum_v<T>)
        return enumeration<T>;
    else if constexpr (RecordType<T>)
        return nested<T>;
    else if constexpr (!std::is_void_v<typename RecordListOf<T>::type>)
        return nestedList<typename RecordListOf<T>::type>;
    else if constexpr (!std::is_void_v<typename RecordListMapOf<T>::type>)
        return nestedListMap<typename RecordListMapOf<T>::type>;
    else
        static_assert(sizeof(T) == 0, "this field type needs its codec named in the field list");
}

enum class Presence {
    Required,   // absent or null fails the read
    Optional,   // absent or null gives none
    Defaulted,  // absent or null keeps the field's default
};

// One entry of a field list.
class FieldBase {
public:
    FieldBase(const char* key, const char* name, Presence presence) : key(key), name(name), presence(presence) {}
    virtual ~FieldBase() = default;

    // `value` is nullptr when the key is absent or null.
    virtual void read(const Json* value, void* fields, const Where& where) const = 0;
    virtual Json write(const void* fields) const = 0;
    virtual bool equal(const void* a, const void* b) const = 0;
    virtual std::size_t hash(const void* fields) const = 0;
    virtual QString text(const void* fields) const = 0;
    virtual bool holdsNone(const void* fields) const = 0;

    const char* const key;
    const char* const name;
    Presence presence;
    bool redacted = false;
};

[[noreturn]] void throwMissingKey(const Where& where);

// A field whose member has type M, read through a codec for T: either T itself, or the value
// inside an optional M. Independent of the record, so that the common kinds are compiled once.
template <class M, class T>
class ValueField : public FieldBase {
    static constexpr bool wrapsOptional = std::is_same_v<M, std::optional<T>>;
    static_assert(wrapsOptional || std::is_same_v<M, T>, "the codec does not fit the field's type");

public:
    ValueField(const char* key, const char* name, const Codec<T>& codec)
        : FieldBase(key, name,
                    wrapsOptional          ? Presence::Optional
                    : IsOptional<M>::value ? Presence::Defaulted
                                           : Presence::Required),
          _codec(codec) {}

    void read(const Json* value, void* fields, const Where& where) const override {
        M& target = at(fields);
        if (!value) {
            if (presence == Presence::Required)
                throwMissingKey(where);
            return;
        }
        if constexpr (wrapsOptional)
            _codec.read(*value, target.emplace(), where);
        else
            _codec.read(*value, target, where);
    }
    Json write(const void* fields) const override {
        const M& value = at(fields);
        if constexpr (wrapsOptional)
            return value ? _codec.write(*value) : Json(nullptr);
        else
            return _codec.write(value);
    }
    bool equal(const void* a, const void* b) const override {
        const M& x = at(a);
        const M& y = at(b);
        if constexpr (wrapsOptional)
            return x.has_value() == y.has_value() && (!x || _codec.equal(*x, *y));
        else
            return _codec.equal(x, y);
    }
    std::size_t hash(const void* fields) const override {
        const M& value = at(fields);
        if constexpr (wrapsOptional)
            return value ? _codec.hash(*value) : 0x6E6F6E65;
        else
            return _codec.hash(value);
    }
    QString text(const void* fields) const override {
        const M& value = at(fields);
        if constexpr (wrapsOptional)
            return value ? _codec.text(*value) : QStringLiteral("null");
        else
            return _codec.text(value);
    }
    bool holdsNone(const void* fields) const override {
        if constexpr (IsOptional<M>::value)
            return !at(fields).has_value();
        else
            return false;
    }

protected:
    virtual M& at(void* fields) const = 0;
    const M& at(const void* fields) const { return at(const_cast<void*>(fields)); }

private:
    const Codec<T>& _codec;
};

// The member M of the fields struct F.
template <class F, class M, class T>
class MemberField final : public ValueField<M, T> {
public:
    MemberField(const char* key, const char* name, M F::*member, const Codec<T>& codec)
        : ValueField<M, T>(key, name, codec), _member(member) {}

protected:
    M& at(void* fields) const override { return static_cast<F*>(fields)->*_member; }

private:
    M F::*_member;
};

// Compiled once in record_schema.cpp.
extern template class ValueField<std::int64_t, std::int64_t>;
extern template class ValueField<std::optional<std::int64_t>, std::int64_t>;
extern template class ValueField<std::optional<std::int64_t>, std::optional<std::int64_t>>;
extern template class ValueField<double, double>;
extern template class ValueField<std::optional<double>, double>;
extern template class ValueField<QString, QString>;
extern template class ValueField<std::optional<QString>, QString>;
extern template class ValueField<bool, bool>;
extern template class ValueField<std::optional<bool>, bool>;
extern template class ValueField<DateTime, DateTime>;
extern template class ValueField<std::optional<DateTime>, DateTime>;
extern template class ValueField<std::optional<Money>, Money>;
extern template class ValueField<std::optional<RawJson>, RawJson>;
extern template class ValueField<std::optional<std::vector<RawJson>>, std::vector<RawJson>>;
extern template class ValueField<std::nullptr_t, std::nullptr_t>;

// A field read and written by the codec of its type: an optional member is optional, any other
// required.
template <class F, class M>
FieldBase* field(const char* key, const char* name, M F::*member) {
    if constexpr (IsOptional<M>::value)
        return new MemberField<F, M, typename M::value_type>(key, name, member, defaultCodec<typename M::value_type>());
    else
        return new MemberField<F, M, M>(key, name, member, defaultCodec<M>());
}

// A field with a codec of its own.
template <class F, class M, class T>
FieldBase* field(const char* key, const char* name, M F::*member, const Codec<T>& codec) {
    return new MemberField<F, M, T>(key, name, member, codec);
}

// Absent or null keeps the default that the fields struct gives the member.
inline FieldBase* withDefault(FieldBase* field) {
    field->presence = Presence::Defaulted;
    return field;
}

// The text form prints <redacted> in place of a value: tokens, passwords, identity documents.
inline FieldBase* redacted(FieldBase* field) {
    field->redacted = true;
    return field;
}

}  // namespace schema

// A record type's name and field list, in declaration order.
class RecordSchema {
public:
    RecordSchema(const char* typeName, std::initializer_list<schema::FieldBase*> fields);
    // RecordSchema{"Type", field(...), ...}
    template <class... Fields>
    requires(std::same_as<Fields, schema::FieldBase*>&&...) RecordSchema(const char* typeName, Fields... fields)
        : RecordSchema(typeName, {fields...}) {}
    // The same field list under another type name.
    RecordSchema(const char* typeName, const RecordSchema& sameFieldsAs);
    RecordSchema(const RecordSchema&) = delete;
    RecordSchema& operator=(const RecordSchema&) = delete;
    ~RecordSchema();

    const char* typeName() const { return _typeName; }

    void read(const Json& object, void* fields) const;
    Json write(const void* fields) const;
    bool equal(const void* a, const void* b) const;
    std::size_t hash(const void* fields) const;
    QString text(const void* fields) const;

private:
    const char* _typeName;
    std::vector<std::unique_ptr<schema::FieldBase>> _own;
    const std::vector<std::unique_ptr<schema::FieldBase>>* _fields;
};

template <class R, class F>
R Record<R, F>::fromJson(const Json& object) {
    F fields;
    recordSchema<R>().read(object, &fields);
    return R(std::move(fields));
}

template <class R, class F>
Json Record<R, F>::toJson() const {
    return recordSchema<R>().write(_d.get());
}

template <class R, class F>
bool Record<R, F>::operator==(const Record& other) const {
    return _d == other._d || recordSchema<R>().equal(_d.get(), other._d.get());
}

template <class R, class F>
std::size_t Record<R, F>::hashCode() const {
    return recordSchema<R>().hash(_d.get());
}

template <class R, class F>
QString Record<R, F>::toString() const {
    return recordSchema<R>().text(_d.get());
}

}  // namespace kestrova
