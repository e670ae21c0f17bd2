/*
 * Wraps the current user's registry hive with UTF-8 names and values. Each call opens what it
 * needs and releases it before returning. String reads first ask for the size, then read into a
 * buffer one character longer than asked. They cut the result at the first NUL, so a stored value
 * without a terminator still ends properly. Writes go through setValue, which creates the key as
 * needed.
 */
#include "platform/registry.h"

#include "platform/wide_text_win.h"

#include <windows.h>

namespace kestrova::platform {

// Only a REG_DWORD is accepted; a missing value, missing key or a value of another kind all give
// none.
std::optional<uint32_t> readUserDword(const std::string& subKey, const std::string& valueName) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, toWide(subKey).c_str(), toWide(valueName).c_str(),
                                          RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<std::string> readUserString(const std::string& subKey, const std::string& valueName) {
    const std::wstring key = toWide(subKey);
    const std::wstring name = toWide(valueName);
    DWORD size = 0;
    // The size is in bytes and normally includes the terminating NUL.
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // One spare character beyond the reported size. For a reported 10 bytes that is 6 characters,
    // and 12 bytes are offered below.
    std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    // A value that grew between the two calls makes this read fail, and the result is then none
    // rather than a retry.
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // Drops the terminator and the spare character, and anything after an embedded NUL.
    buffer.resize(::wcsnlen(buffer.c_str(), buffer.size()));
    return fromWide(buffer);
}

RegistryText readUserText(const std::string& subKey, const std::string& valueName) {
    HKEY key = nullptr;
    // Invalid UTF-8 in `subKey` converts to an empty name (see toWide).
    LSTATUS status = ::RegOpenKeyExW(HKEY_CURRENT_USER, toWide(subKey).c_str(), 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS)
        return {.text = std::nullopt, .error = systemErrorText(status)};
    const std::wstring name = toWide(valueName);
    RegistryText result;
    std::wstring buffer;
    // The value may grow between asking its size and reading it: ask again then.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        // A missing value fails here and ends the loop with its status, so the caller gets the
        // system's text for it.
        status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS)
            break;
        // A value of another kind gives no text and no error; the key is closed here because this
        // returns early.
        if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_LINK) {
            ::RegCloseKey(key);
            return result;
        }
        buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        // Success or any error other than ERROR_MORE_DATA ends the loop. Four rounds that all find
        // the value bigger end with ERROR_MORE_DATA, which is reported as the error below.
        status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (status != ERROR_MORE_DATA)
            break;
    }
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        result.error = systemErrorText(status);
        return result;
    }
    // REG_EXPAND_SZ comes back as stored: no environment variables are expanded.
    buffer.resize(::wcsnlen(buffer.c_str(), buffer.size()));
    result.text = fromWide(buffer);
    return result;
}

namespace {

// Opens the key for writing, creating it and any missing parent keys, and always closes it before
// returning.
bool setValue(const std::string& subKey, const std::string& valueName, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, toWide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring name = toWide(valueName);
    // A null name addresses the key's default value. An empty std::string is tested rather than
    // the wide name, which is also empty for invalid UTF-8.
    const LSTATUS status = ::RegSetValueExW(key, valueName.empty() ? nullptr : name.c_str(), 0, type,
                                            static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

}  // namespace

bool writeUserString(const std::string& subKey, const std::string& valueName, const std::string& value) {
    const std::wstring wide = toWide(value);
    // The byte count includes the terminator. "ab" becomes 3 wide characters, 6 bytes, and an
    // empty text still writes 2 bytes.
    return setValue(subKey, valueName, REG_SZ, wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

bool writeUserDword(const std::string& subKey, const std::string& valueName, uint32_t value) {
    const DWORD data = value;
    return setValue(subKey, valueName, REG_DWORD, &data, sizeof(data));
}

bool deleteUserValue(const std::string& subKey, const std::string& valueName) {
    // A value that does not exist gives false, like any other failure.
    return ::RegDeleteKeyValueW(HKEY_CURRENT_USER, toWide(subKey).c_str(), toWide(valueName).c_str()) == ERROR_SUCCESS;
}

}  // namespace kestrova::platform
