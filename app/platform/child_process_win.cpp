#include "platform/child_process.h"

#include "platform/wide_text_win.h"

#include <windows.h>

namespace kestrova::platform {

namespace {

// One argument as the C runtime's parser reads it back: quoted when it is empty or holds blanks
// or quotes; a quote is escaped, and so are the backslashes just before a quote or the end.
void appendArgument(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring programPath(const std::string& program) {
    const std::wstring wide = toWide(program);
    if (wide.find_first_of(L"\\/") != std::wstring::npos)
        return wide;
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    std::wstring path = std::wstring(folder, length) + L"\\" + wide;
    if (wide.find(L'.') == std::wstring::npos)
        path += L".exe";
    return path;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    const std::wstring path = programPath(program);
    if (path.empty() || path.find(L'"') != std::wstring::npos) {
        _error = "invalid program path";
        return;
    }
    std::wstring line = L"\"" + path + L"\"";
    for (const std::string& argument : arguments) {
        line += L' ';
        appendArgument(line, toWide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process)) {
        _error = systemErrorText(::GetLastError());
        return;
    }
    ::CloseHandle(process.hThread);
    _process = reinterpret_cast<std::intptr_t>(process.hProcess);
}

ChildProcess::~ChildProcess() {
    if (_process != 0)
        ::CloseHandle(reinterpret_cast<HANDLE>(_process));
}

std::optional<int> ChildProcess::exitCode() const {
    if (_process == 0)
        return std::nullopt;
    const HANDLE process = reinterpret_cast<HANDLE>(_process);
    if (::WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    if (!::GetExitCodeProcess(process, &code))
        return std::nullopt;
    return static_cast<int>(code);
}

}  // namespace kestrova::platform
