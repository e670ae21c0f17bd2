#include "platform/wide_text_win.h"

#include "platform/arguments.h"

#include <windows.h>

namespace kestrova::platform {

std::wstring toWide(const std::string& text) {
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring out(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, out.data(), size);
    return out;
}

std::string fromWide(const std::wstring& text) {
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.data()), text.size());
    return utf16ToUtf8(view).value_or(std::string());
}

}  // namespace kestrova::platform
