#pragma once

#include <stdexcept>
#include <string>

namespace kestrova::platform {

// Links into the app look like "kestrova://dashboard/store".
inline constexpr char kUrlScheme[] = "kestrova";

class UrlSchemeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command the system runs for a link, with the program path always quoted so that neither a
// space in the path nor the link can add arguments of their own. Windows: `"<path>" "%1"`.
// Elsewhere the desktop entry's Exec value: `"<path>" %u`, with the entry's escapes applied.
// Throws UrlSchemeError for a path that cannot be written there (empty, or a character that the
// format cannot carry).
std::string urlSchemeOpenCommand(const std::string& programPath);

// Makes the current user's desktop open kestrova:// links with the program at `programPath` (the
// full native path, UTF-8). Windows: HKCU\Software\Classes\kestrova. Elsewhere: a desktop entry
// in the user's applications folder, announced with xdg-mime where that tool exists. Throws
// UrlSchemeError saying what failed.
void registerUrlScheme(const std::string& programPath);

}  // namespace kestrova::platform
