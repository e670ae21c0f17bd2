#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrova::platform {

// The current user's part of the Windows registry (HKEY_CURRENT_USER). Texts are UTF-8.
// Elsewhere there is no registry: reads give none and writes fail.
std::optional<uint32_t> readUserDword(const std::string& subKey, const std::string& valueName);
std::optional<std::string> readUserString(const std::string& subKey, const std::string& valueName);
// Creates the key when needed; an empty value name writes the key's default value.
bool writeUserString(const std::string& subKey, const std::string& valueName, const std::string& value);
bool writeUserDword(const std::string& subKey, const std::string& valueName, uint32_t value);
bool deleteUserValue(const std::string& subKey, const std::string& valueName);

// A value of any string kind (plain, expandable as stored, link). `text` is none with `error`
// saying why when the key or the value cannot be read, and none with no error when the value is
// of another kind. The key is closed in every case. Elsewhere the error says there is no registry.
struct RegistryText {
    std::optional<std::string> text;
    std::string error;
};
RegistryText readUserText(const std::string& subKey, const std::string& valueName);

}  // namespace kestrova::platform
