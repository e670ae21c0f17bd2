#include "core/redaction.h"

#include <array>
#include <cctype>
#include <string_view>

namespace kestrova {

namespace {

// Keys as compared: lower case, without "_" and "-", so that "Email", "pixKey" and "PIX-KEY" are
// the same key as "email" and "pix_key".
constexpr std::array<std::string_view, 18> kPrivateKeys = {
    "token",    "password",          "newpassword",   "confirmpassword", "confirmnewpassword",
    "email",    "firstname",         "lastname",      "fullname",        "documentnumber",
    "cpf",      "birthdate",         "phone",         "phonenumber",     "pixkey",
    "authcode", "providersessionid", "authorization",
};

bool isPrivate(const std::string& key) {
    std::string folded;
    folded.reserve(key.size());
    for (const char c : key)
        if (c != '_' && c != '-')
            folded += char(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view name : kPrivateKeys)
        if (folded == name)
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
