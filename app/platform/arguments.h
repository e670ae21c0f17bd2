#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::platform {

// UTF-16 to UTF-8 with invalid characters (an unpaired surrogate) rejected: none then.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// The process's arguments without the program path, as UTF-8, in order. An argument that is not
// valid text becomes "" and keeps its place. On Windows the process command line is read
// (argc and argv are ignored there); elsewhere argv is checked as UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace kestrova::platform
