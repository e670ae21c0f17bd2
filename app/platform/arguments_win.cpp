#include "platform/arguments.h"

#include <windows.h>

#include <shellapi.h>

namespace kestrova::platform {

std::optional<std::string> utf16ToUtf8(std::u16string_view text) {
    if (text.empty())
        return std::string();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::nullopt;
    std::string out(static_cast<size_t>(size), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, length, out.data(), size, nullptr, nullptr) != size)
        return std::nullopt;
    return out;
}

std::vector<std::string> commandLineArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (argv == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i) {
        const std::u16string_view text(reinterpret_cast<const char16_t*>(argv[i]), ::wcslen(argv[i]));
        arguments.push_back(utf16ToUtf8(text).value_or(std::string()));
    }
    ::LocalFree(argv);
    return arguments;
}

}  // namespace kestrova::platform
