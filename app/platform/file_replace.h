#pragma once

#include <string>

namespace kestrova::platform {

// Puts `bytes` at `folder`/`name` (UTF-8) in one step: they go to a new file of a name of its own
// in the same folder, which is then renamed over `name`. Whatever was at `name`, a link, a
// junction or another reparse point included, is replaced and never followed, and a reader never
// sees half a file. The file is its owner's alone where the system allows (read and write by the
// owner only on Linux; on Windows it takes the folder's rules). Empty when done, else why it failed
// (the folder and `name` are left as they were).
std::string replaceFile(const std::string& folder, const std::string& name, const std::string& bytes);

}  // namespace kestrova::platform
