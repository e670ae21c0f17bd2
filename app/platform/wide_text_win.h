#pragma once

#include <string>

namespace kestrova::platform {

// UTF-8 and UTF-16 for the wide Win32 calls; invalid input converts to "".
std::wstring toWide(const std::string& text);
std::string fromWide(const std::wstring& text);

}  // namespace kestrova::platform
