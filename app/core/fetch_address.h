#pragma once

#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

namespace kestrova {

// Whether the program fetches `address` from outside: an https address with a host, or http to the
// back end's own address and port while the back end is itself on this machine (the development
// back end); anything else is never fetched.
bool isFetchableAddress(const QString& address);
// The same rule against the back end at `backEnd` (the configured one above).
bool isFetchableAddress(const QString& address, const QString& backEnd);

// Whether a fetch at `from` may follow its redirect to `to`: `to` is fetchable, and an https fetch
// stays on https.
bool isFetchableRedirect(const QUrl& from, const QUrl& to);

// GET `request` through `network`, each redirect followed only when isFetchableRedirect allows it;
// at any other the fetch stops and its reply ends with QNetworkReply::OperationCanceledError.
QNetworkReply* getFetchable(QNetworkAccessManager& network, QNetworkRequest request);

}  // namespace kestrova
