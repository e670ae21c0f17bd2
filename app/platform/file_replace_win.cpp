#include "platform/file_replace.h"

#include "platform/wide_text_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace kestrova::platform {

std::string replaceFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::wstring target = toWide(folder + "\\" + name);
    if (target.empty())
        return "the path is not valid UTF-8";
    std::random_device random;
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    // A fresh name, created here and nowhere else: nothing planted under it is opened.
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[32];
        std::swprintf(suffix, 32, L".%08x.tmp", unsigned(random()));
        temporary = target + suffix;
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return "cannot create " + fromWide(temporary) + ": " + systemErrorText(::GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE)
        return "cannot create a temporary file beside " + fromWide(target);
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < bytes.size()) {
        DWORD step = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - written, 1u << 20));
        ok = ::WriteFile(file, bytes.data() + written, chunk, &step, nullptr) != 0 && step > 0;
        written += step;
    }
    ok = ok && ::FlushFileBuffers(file) != 0;
    const DWORD writeError = ok ? 0 : ::GetLastError();
    ::CloseHandle(file);
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        return "cannot write " + fromWide(temporary) + ": " + systemErrorText(writeError);
    }
    // Renaming replaces the entry at the name: a symbolic link there goes, its target untouched; a
    // junction or a folder there makes it fail.
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        return "cannot replace " + fromWide(target) + ": " + systemErrorText(error);
    }
    return {};
}

}  // namespace kestrova::platform
