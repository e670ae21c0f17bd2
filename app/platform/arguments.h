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

// Whether an argument is a link of the app's URL scheme ("kestrova://", in any case).
bool isAppLink(std::string_view argument);

// The system starts the program with a link as its one argument, but a crafted link can bring
// more arguments (options Qt reads, such as -platform or -plugin). With a link among `arguments`
// (the program path excluded) only the first link is kept; otherwise nothing changes.
std::vector<std::string> keepOnlyTheLink(std::vector<std::string> arguments);
// The same on main's argc and argv, in place, before Qt reads them: the program path and the
// first link stay.
void keepOnlyTheLink(int& argc, char** argv);

}  // namespace kestrova::platform
