/*
 * Decides which URLs may be fetched: https with a host, or plain http only to a loopback back end
 * at the same port and only when the back end itself uses http. getFetchable switches Qt to
 * user-verified redirects and checks each hop against the one before it, aborting the reply on a
 * refusal.
 */
#include "core/fetch_address.h"

#include "core/app_config.h"
#include "core/log.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace kestrova {

namespace {

const QString kLocalhost = QStringLiteral("localhost");

// The same machine and port, the hosts compared as addresses once parsed (any spelling of one
// address is that address); "localhost" names only itself.
bool sameLoopbackEndpoint(const QUrl& a, const QUrl& b) {
    if (a.port(80) != b.port(80))
        return false;
    // "localhost" is never resolved; it matches only the same word.
    if (a.host() == kLocalhost || b.host() == kLocalhost)
        return a.host() == b.host();
    const QHostAddress first(a.host());
    const QHostAddress second(b.host());
    // A host that is not an address, such as a domain name, parses to a null address and never
    // matches.
    return !first.isNull() && first.isLoopback() && first == second;
}

}  // namespace

bool isFetchableAddress(const QString& address) {
    return isFetchableAddress(address, AppConfig::current().apiBaseUrl);
}

bool isFetchableAddress(const QString& address, const QString& backEnd) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // Any https address with a host is accepted, whatever the back end.
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QUrl server(backEnd, QUrl::StrictMode);
    // With an https back end, or one that is not on this machine, no http address is fetchable.
    return server.isValid() && server.scheme() == QLatin1String("http") && sameLoopbackEndpoint(url, server);
}

bool isFetchableRedirect(const QUrl& from, const QUrl& to) {
    // Blocks a downgrade from https to http; an http to https hop passes when the target is
    // fetchable.
    if (from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"))
        return false;
    return isFetchableAddress(to.toString(QUrl::FullyEncoded));
}

QNetworkReply* getFetchable(QNetworkAccessManager& network, QNetworkRequest request) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    // Shared across redirect signals, holding the last accepted URL, so each hop is judged against
    // the one before it rather than the first request.
    auto hop = std::make_shared<QUrl>(request.url());
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, hop](const QUrl& to) {
        if (!isFetchableRedirect(*hop, to)) {
            // Where it led, without what the path or query may carry.
            logLine(QStringLiteral("Redirect not followed: "),
                    to.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                        .toString());
            // Aborting ends the reply with OperationCanceledError.
            reply->abort();
            return;
        }
        *hop = to;
        // Qt follows a user-verified redirect only after this signal.
        Q_EMIT reply->redirectAllowed();
    });
    return reply;
}

}  // namespace kestrova
