#pragma once

#include "core/json.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace kestrova {

// A JSON value kept exactly as it arrived, shared and never changed. Objects compare key by key
// whatever the order of their keys; arrays element by element; numbers by value.
class RawJson {
public:
    RawJson();  // JSON null
    explicit RawJson(Json value);
    // Copies share the value; there is no move, so no holder is ever left empty.
    RawJson(const RawJson&) = default;
    RawJson& operator=(const RawJson&) = default;

    const Json& json() const { return *_value; }

    bool operator==(const RawJson& other) const;
    std::size_t hash() const;
    // Texts unquoted, objects as {key: value, ...}, arrays as [a, b].
    QString toString() const;

private:
    std::shared_ptr<const Json> _value;
};

bool jsonDeepEquals(const Json& a, const Json& b);
std::size_t jsonDeepHash(const Json& value);
QString jsonValueText(const Json& value);

}  // namespace kestrova
