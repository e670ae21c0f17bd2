#include "core/app_config.h"

#include <QtGlobal>

namespace kestrova {

namespace {

QString setting(const char* variable, const char* builtIn) {
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? QString::fromLatin1(builtIn) : value;
}

AppConfig& configSlot() {
    static AppConfig config{
        setting("KESTROVA_API_URL", "http://127.0.0.1:8700"),
        setting("KESTROVA_WS_URL", "ws://127.0.0.1:8701/ws/"),
        setting("KESTROVA_PUSH_URL", "http://127.0.0.1:8700/push"),
        setting("KESTROVA_ASSETS_URL", "http://127.0.0.1:8700/assets"),
        setting("KESTROVA_DSN", ""),
        setting("KESTROVA_DISCORD_URL", "https://discord.gg/kestrova"),
        setting("KESTROVA_INSTANCE_NAME", "Kestrova"),
        setting("KESTROVA_INSTAGRAM_URL", "https://www.instagram.com/kestrova.gg/"),
        setting("KESTROVA_X_URL", "https://x.com/kestrovagg"),
        setting("KESTROVA_TIKTOK_URL", "https://www.tiktok.com/@kestrova.gg"),
        setting("KESTROVA_WEBSITE_URL", "https://kestrova.gg/"),
    };
    return config;
}

}  // namespace

const AppConfig& AppConfig::current() {
    return configSlot();
}

void AppConfig::override(AppConfig config) {
    configSlot() = std::move(config);
}

}  // namespace kestrova
