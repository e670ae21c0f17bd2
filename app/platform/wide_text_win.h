#pragma once

#include <string>

namespace kestrova::platform {

// UTF-8 and UTF-16 for the wide Win32 calls; invalid input converts to "".
std::wstring toWide(const std::string& text);
std::string fromWide(const std::wstring& text);

// The system's own words for an error code, with the code: "Access is denied. (5)".
std::string systemErrorText(unsigned long code);

}  // namespace kestrova::platform
