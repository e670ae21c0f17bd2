/*
 * Converts between UTF-8 and the UTF-16 of the wide Win32 calls, and turns system error codes into
 * text. toWide uses MultiByteToWideChar in two passes, size then conversion. fromWide reuses
 * utf16ToUtf8, relying on wchar_t being 16 bits on Windows. systemErrorText builds on fromWide.
 */
#include "platform/wide_text_win.h"

#include "platform/arguments.h"

#include <windows.h>

#include <string>

namespace kestrova::platform {

std::wstring toWide(const std::string& text) {
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // MB_ERR_INVALID_CHARS makes invalid UTF-8 fail with 0, so any bad byte gives an empty string
    // instead of replacement characters.
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring out(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, out.data(), size);
    return out;
}

std::string fromWide(const std::wstring& text) {
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.data()), text.size());
    // Input the helper refuses, such as an unpaired surrogate, gives an empty string.
    return utf16ToUtf8(view).value_or(std::string());
}

std::string systemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    // Language 0 lets the system choose the language of the message; the buffer is allocated by
    // the call and freed with LocalFree below.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    if (buffer != nullptr)
        ::LocalFree(buffer);
    // Trailing line breaks, spaces and periods are trimmed. "Access is denied.\r\n" for 5 ends as
    // "Access is denied (5)".
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    std::string out = fromWide(text);
    // A code with no system text still yields a usable line, such as "error (12345)".
    return (out.empty() ? std::string("error") : out) + " (" + std::to_string(code) + ")";
}

}  // namespace kestrova::platform
