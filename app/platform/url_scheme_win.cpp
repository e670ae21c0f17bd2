#include "platform/url_scheme.h"

#include "platform/registry.h"

namespace kestrova::platform {

namespace {

void checkPath(const std::string& programPath) {
    if (programPath.empty())
        throw UrlSchemeError("URL scheme: no program path");
    // A double quote would end the quoted path early and a control character cannot be carried, so
    // both are refused; spaces are fine inside the quotes.
    for (const char c : programPath)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20)
            throw UrlSchemeError("URL scheme: the program path cannot be quoted: " + programPath);
}

}  // namespace

std::string urlSchemeOpenCommand(const std::string& programPath) {
    checkPath(programPath);
    // For C:\Apps\k.exe this gives "C:\Apps\k.exe" "%1", so the link always reaches the program as
    // one argument.
    return "\"" + programPath + "\" \"%1\"";
}

void registerUrlScheme(const std::string& programPath) {
    const std::string command = urlSchemeOpenCommand(programPath);
    const std::string key = std::string("Software\\Classes\\") + kUrlScheme;
    // An empty "URL Protocol" value is what marks the key as a URL scheme.
    if (!writeUserString(key, "URL Protocol", ""))
        throw UrlSchemeError("URL scheme: cannot write HKCU\\" + key);
    // An empty value name writes the default value of the command key.
    if (!writeUserString(key + "\\shell\\open\\command", "", command))
        throw UrlSchemeError("URL scheme: cannot write HKCU\\" + key + "\\shell\\open\\command");
}

}  // namespace kestrova::platform
