/*
 * Stands in for the registry outside Windows: every read gives none, and every write or delete
 * reports failure, so callers take their no-registry paths.
 */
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

RegistryText readUserText(const std::string&, const std::string&) {
    // The error text is in Portuguese and is meant to be shown, as callers of readUserText display
    // `error` when `text` is none.
    return {.text = std::nullopt, .error = "não há registro do Windows neste sistema"};
}

}  // namespace kestrova::platform
