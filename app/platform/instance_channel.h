#pragma once

#include <cstdint>
#include <string>

namespace kestrova::platform {

// The name of the one-instance channel (and its lock) for this user in this logon session.
// Windows: "<name>-<user SID>-<session id>". Named pipes are one namespace for the whole machine,
// so a fixed name would let another signed-in user own the channel first or be handed our links.
// Elsewhere `name` itself: the channel lives in the user's private runtime folder. Throws
// std::runtime_error when the process's user or session cannot be read.
std::string userSessionChannelName(const std::string& name);

// Whether the server end of the connected named pipe `pipe` (a Win32 HANDLE) belongs to a
// process of this process's user. False for anything else, or when that cannot be told.
// Windows only: elsewhere the channel's folder already keeps every other user out.
bool pipeServerIsThisUser(std::intptr_t pipe);

}  // namespace kestrova::platform
