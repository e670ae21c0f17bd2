#pragma once

#include "core/json.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class ApiClientFactory;

// One social network's link resources ("connect/", "check_status/", "disconnect/" under its own
// prefix). The back end runs the authorisation with the network; the app opens the address it
// prepares and asks whether the link is made. Failures of the request arrive as CustomApiError,
// after the error presenter has shown the server's text; a reply of the wrong shape as DecodeError.
class SocialLinkRepository {
public:
    // The network's authorisation address, as the back end prepared it.
    QCoro::Task<QString> connect();
    // The reply object as it is ("status", "username").
    QCoro::Task<Json> checkStatus();
    // The reply's text.
    QCoro::Task<QString> disconnect();

protected:
    SocialLinkRepository(ApiClientFactory& api, QPointer<QObject> context, QString prefix);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    QString _prefix;  // "/discord/"
};

class DiscordRepository : public SocialLinkRepository {
public:
    DiscordRepository(ApiClientFactory& api, QPointer<QObject> context);
};

class TwitchRepository : public SocialLinkRepository {
public:
    TwitchRepository(ApiClientFactory& api, QPointer<QObject> context);
};

class XRepository : public SocialLinkRepository {
public:
    XRepository(ApiClientFactory& api, QPointer<QObject> context);
};

}  // namespace kestrova
