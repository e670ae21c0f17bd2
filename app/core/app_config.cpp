#include "core/app_config.h"

#include <QtGlobal>

namespace kestrova::app_config {

namespace {
QString setting(const char* variable, const QString& builtIn) {
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? builtIn : value;
}
}  // namespace

QString discordInviteUrl() {
    return setting("KESTROVA_DISCORD_URL", QStringLiteral("https://discord.gg/kestrova"));
}

}  // namespace kestrova::app_config
