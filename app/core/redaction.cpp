#include "core/redaction.h"

#include <array>
#include <string_view>

namespace kestrova {

namespace {

constexpr std::array<std::string_view, 13> kPrivateKeys = {
    "token",         "password",  "new_password",    "confirm_password", "confirm_new_password", "email",
    "first_name",    "last_name", "document_number", "birthdate",        "phone_number",         "provider_session_id",
    "authorization",
};

bool isPrivate(const std::string& key) {
    for (std::string_view name : kPrivateKeys)
        if (key == name)
            return true;
    return false;
}

Json redacted(const Json& value) {
    if (value.is_object()) {
        Json copy = Json::object();
        for (const auto& [key, item] : value.items())
            copy[key] = isPrivate(key) && !item.is_null() ? Json("[redacted]") : redacted(item);
        return copy;
    }
    if (value.is_array()) {
        Json copy = Json::array();
        for (const Json& item : value)
            copy.push_back(redacted(item));
        return copy;
    }
    return value;
}

}  // namespace

QString loggableJson(const Json& value) {
    return QString::fromStdString(redacted(value).dump());
}

}  // namespace kestrova
