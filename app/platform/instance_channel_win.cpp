/*
 * Builds the Windows channel name from the process's user and logon session, and checks who serves
 * a connected pipe. Both read the user from a process token through tokenUserOf, which returns the
 * raw TOKEN_USER bytes. sidIn then points into those bytes. So a SID stays valid only while its
 * vector lives, and only a non-empty vector may be passed.
 */
#include "platform/instance_channel.h"

#include "platform/wide_text_win.h"

#include <windows.h>

#include <sddl.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace kestrova::platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as (its token's user), or empty when it cannot be read.
std::vector<BYTE> tokenUserOf(HANDLE process) {
    // Owned by UniqueHandle from the next line on, so the token is closed on every later return.
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    const UniqueHandle owned(token);
    // The first call only asks for the size; it fails on purpose with no buffer, so its result is
    // ignored and only `size` is checked.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<BYTE> buffer(size);
    // The second call fills the buffer; a failure here still gives empty, which every caller
    // treats as "cannot tell".
    if (!::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return {};
    return buffer;
}

// The returned pointer aims inside `tokenUser`, so the vector must outlive its use; an empty
// vector must not be passed.
PSID sidIn(std::vector<BYTE>& tokenUser) {
    return reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
}

}  // namespace

std::string userSessionChannelName(const std::string& name) {
    std::vector<BYTE> user = tokenUserOf(::GetCurrentProcess());
    if (user.empty())
        throw std::runtime_error("Single instance: the process's user cannot be read");
    // The text is allocated by the system and must be released with LocalFree, which is done right
    // after copying it.
    wchar_t* sidText = nullptr;
    if (!::ConvertSidToStringSidW(sidIn(user), &sidText))
        throw std::runtime_error("Single instance: the process's user cannot be written as text");
    const std::wstring sid(sidText);
    ::LocalFree(sidText);
    DWORD session = 0;
    if (!::ProcessIdToSessionId(::GetCurrentProcessId(), &session))
        throw std::runtime_error("Single instance: the process's session cannot be read");
    // For session 1 this gives "<name>-<SID text>-1", so each user and each logon session of that
    // user gets its own pipe and lock.
    return name + "-" + fromWide(sid) + "-" + std::to_string(session);
}

bool pipeServerIsThisUser(std::intptr_t pipe) {
    // For a pipe handle this is the process at the listening end, not the one that connected.
    ULONG serverId = 0;
    if (!::GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(pipe), &serverId))
        return false;
    // A process of another user cannot be opened or its token cannot be read: not ours either way.
    const UniqueHandle server(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverId));
    if (!server)
        return false;
    // Both SIDs are read afresh and compared; if either token cannot be read the answer is false,
    // never a guess.
    std::vector<BYTE> theirs = tokenUserOf(server.get());
    std::vector<BYTE> ours = tokenUserOf(::GetCurrentProcess());
    return !theirs.empty() && !ours.empty() && ::EqualSid(sidIn(theirs), sidIn(ours));
}

}  // namespace kestrova::platform
