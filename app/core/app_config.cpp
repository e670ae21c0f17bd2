/*
 * Builds the process-wide settings from environment variables, each falling back to a built-in
 * value, and keeps one copy that the rest of the program reads through current() and that
 * override() may replace. The copy is read from the environment on first use, so variables changed
 * after that are not seen.
 */
#include "core/app_config.h"

#include <QtGlobal>

namespace kestrova {

namespace {

// A variable that is unset or holds only whitespace gives the built-in value; a set one is used
// trimmed, e.g. "  x " gives "x".
QString setting(const char* variable, const char* builtIn) {
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? QString::fromLatin1(builtIn) : value;
}

AppConfig& configSlot() {
    // Initialised once, on the first call, in a thread-safe way; references handed out by
    // current() point at this object, so they see later overrides.
    static AppConfig config = AppConfig::fromEnvironment();
    return config;
}

}  // namespace

AppConfig AppConfig::fromEnvironment() {
    // By name: a field added anywhere in the struct cannot shift the others.
    return AppConfig{
        .apiBaseUrl = setting("KESTROVA_API_URL", "http://127.0.0.1:8700"),
        .webSocketUrl = setting("KESTROVA_WS_URL", "ws://127.0.0.1:8701/ws/"),
        .pushUrl = setting("KESTROVA_PUSH_URL", "http://127.0.0.1:8700/push"),
        .assetsUrl = setting("KESTROVA_ASSETS_URL", "http://127.0.0.1:8700/assets"),
        .dsn = setting("KESTROVA_DSN", ""),
        .discordInviteUrl = setting("KESTROVA_DISCORD_URL", "https://discord.gg/kestrova"),
        .instanceName = setting("KESTROVA_INSTANCE_NAME", "Kestrova"),
        .instagramUrl = setting("KESTROVA_INSTAGRAM_URL", "https://www.instagram.com/kestrova.gg/"),
        .xUrl = setting("KESTROVA_X_URL", "https://x.com/kestrovagg"),
        .tiktokUrl = setting("KESTROVA_TIKTOK_URL", "https://www.tiktok.com/@kestrova.gg"),
        .websiteUrl = setting("KESTROVA_WEBSITE_URL", "https://kestrova.gg/"),
        .publicApiUrl = setting("KESTROVA_PUBLIC_API_URL", "http://127.0.0.1:8700"),
        .steamOpenIdUrl = setting("KESTROVA_STEAM_OPENID_URL", "https://steamcommunity.com/openid/login"),
        .steamHelpUrl = setting("KESTROVA_STEAM_HELP_URL",
                                "https://help.steampowered.com/pt-br/wizard/HelpWithGameIssue/?appid=730&issueid=128"),
    };
}

const AppConfig& AppConfig::current() {
    return configSlot();
}

void AppConfig::override(AppConfig config) {
    // Assigns over the shared copy; the first call here still builds that copy from the
    // environment before overwriting it.
    configSlot() = std::move(config);
}

}  // namespace kestrova
