/*
 * Opens the configured invite link; when it cannot be launched, a runtime error carrying the link
 * is reported rather than thrown.
 */
#include "core/discord.h"

#include "core/app_config.h"
#include "core/error_sink.h"
#include "core/url_launcher.h"

#include <stdexcept>

namespace kestrova {

bool openDiscord() {
    const QString link = AppConfig::current().discordInviteUrl;
    if (url_launcher::launch(QUrl(link, QUrl::StrictMode)))
        return true;
    reportException(std::make_exception_ptr(std::runtime_error((QStringLiteral(" ") + link).toStdString())),
                    QStringLiteral("openDiscord"));
    return false;
}

}  // namespace kestrova
