#pragma once

#include "core/json.h"
#include "core/decode_error.h"

#include <QString>

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

class RecordSchema;

// The field list of record type R (JSON key, field name, type, presence, in declaration order).
// Each record defines its own beside its code; its reading, writing, equality, hash and text form
// all walk that one list.
template <class R>
const RecordSchema& recordSchema();

// Base of every record: an immutable value over a plain struct of fields F. Copies share the
// fields, so a copy costs one reference count. Built from F (`Account({.email = ...})`, every field
// named, the rest none or their default) or by `fromJson`; never changed afterwards.
template <class R, class F>
class Record {
public:
    using Fields = F;

    Record() : _d(std::make_shared<const F>()) {}
    explicit Record(F fields) : _d(std::make_shared<const F>(std::move(fields))) {}
    // No move: a record is never left empty.
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;

    // Reads a JSON object; throws DecodeError on a missing required key, a value of the wrong type,
    // a bad date-time, enumeration text or birth date, at any depth.
    static R fromJson(const Json& object);
    // Every field under its key in declaration order; none as null.
    Json toJson() const;
    // Same type and every field equal (lists in order, maps whatever their key order).
    bool operator==(const Record& other) const;
    std::size_t hashCode() const;
    // Type(field: value, ...), for logs; secrets print as <redacted>.
    QString toString() const;

    const F& fields() const { return *_d; }

protected:
    const F& d() const { return *_d; }

private:
    std::shared_ptr<const F> _d;
};

// Reads a JSON array of objects into records; one bad element fails the whole list.
template <class R>
std::vector<R> recordsFromJson(const Json& array) {
    if (!array.is_array())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("Expected a list of records"));
    std::vector<R> records;
    records.reserve(array.size());
    for (const Json& element : array)
        records.push_back(R::fromJson(element));
    return records;
}

// One argument of a copy-with: left out (default), it keeps the receiver's value; given, it
// replaces it, a given none included (`.password = std::nullopt` clears the password).
template <class T>
class Change {
public:
    Change() = default;
    template <class U>
    requires std::constructible_from<T, U&&> Change(U&& value) : _value(std::in_place, std::forward<U>(value)) {}

    void applyTo(T& target) const {
        if (_value)
            target = *_value;
    }

private:
    std::optional<T> _value;
};

}  // namespace kestrova
