#pragma once

#include <QString>

namespace kestrova {

// Built-in settings: a build-time value that an environment variable of the same role overrides.
namespace app_config {
// The support chat server's invite link (KESTROVA_DISCORD_URL).
QString discordInviteUrl();
}  // namespace app_config

}  // namespace kestrova
