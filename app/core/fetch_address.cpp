#include "core/fetch_address.h"

#include <QHostAddress>
#include <QUrl>

namespace kestrova {

bool isFetchableAddress(const QString& address) {
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http") && (host.isLoopback() || url.host() == QLatin1String("localhost"));
}

}  // namespace kestrova
