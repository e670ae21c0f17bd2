#include "platform/arguments.h"

#include <algorithm>

namespace kestrova::platform {

bool isAppLink(std::string_view argument) {
    constexpr std::string_view kScheme = "kestrova://";
    if (argument.size() < kScheme.size())
        return false;
    return std::equal(kScheme.begin(), kScheme.end(), argument.begin(), [](char expected, char given) {
        return expected == (given >= 'A' && given <= 'Z' ? char(given - 'A' + 'a') : given);
    });
}

std::vector<std::string> keepOnlyTheLink(std::vector<std::string> arguments) {
    const auto link =
        std::find_if(arguments.begin(), arguments.end(), [](const std::string& a) { return isAppLink(a); });
    if (link == arguments.end())
        return arguments;
    return {std::move(*link)};
}

void keepOnlyTheLink(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && isAppLink(argv[i])) {
            argv[1] = argv[i];
            argv[2] = nullptr;
            argc = 2;
            return;
        }
    }
}

}  // namespace kestrova::platform
