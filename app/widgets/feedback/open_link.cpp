/*
 * Tries the browser only for a non-blank address that url_launcher accepts. Each other outcome is
 * logged, shown in a red snack bar with its reason, and gives false.
 */
#include "widgets/feedback/open_link.h"

#include "core/log.h"
#include "core/url_launcher.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"

#include <QUrl>

namespace kestrova {

bool openLinkOrExplain(QWidget* context, const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    QString reason;
    // Checked first, so a blank or all-space link gets the missing-address message rather than the
    // not-a-web-address one.
    if (link.trimmed().isEmpty())
        reason = QStringLiteral("Não foi possível abrir o link: endereço não configurado.");
    else if (!url_launcher::isOpenable(url))
        reason = QStringLiteral("Não foi possível abrir o link: \"%1\" não é um endereço da web.").arg(link);
    else if (url_launcher::launch(url))
        return true;
    else
        reason = QStringLiteral("Não foi possível abrir o navegador para %1.").arg(link);
    logLine(QStringLiteral("Could not launch ") + link);
    throwSnackBar(context, reason, feedback_colors::error);
    return false;
}

}  // namespace kestrova
