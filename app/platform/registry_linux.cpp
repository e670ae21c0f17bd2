#include "platform/registry.h"

namespace kestrova::platform {

std::optional<uint32_t> readUserDword(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<std::string> readUserString(const std::string&, const std::string&) {
    return std::nullopt;
}

bool writeUserString(const std::string&, const std::string&, const std::string&) {
    return false;
}

bool writeUserDword(const std::string&, const std::string&, uint32_t) {
    return false;
}

bool deleteUserValue(const std::string&, const std::string&) {
    return false;
}

}  // namespace kestrova::platform
