/*
 * Checks links against the http/https-with-host rule and opens them through a replaceable handler,
 * falling back to QDesktopServices when none is set.
 */
#include "core/url_launcher.h"

#include <QDesktopServices>

namespace kestrova::url_launcher {

namespace {
std::function<bool(const QUrl&)>& handler() {
    // Empty until setHandler installs one; built on first use as a function-local static.
    static std::function<bool(const QUrl&)> current;
    return current;
}
}  // namespace

bool isOpenable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool launch(const QUrl& url) {
    if (!isOpenable(url))
        return false;
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void setHandler(std::function<bool(const QUrl&)> replacement) {
    handler() = std::move(replacement);
}

}  // namespace kestrova::url_launcher
