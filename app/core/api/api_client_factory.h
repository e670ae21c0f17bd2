#pragma once

#include "core/api/http_client.h"

#include <QPointer>
#include <QSslCertificate>
#include <QWidget>

#include <chrono>
#include <memory>

namespace kestrova {

// Makes a fresh HTTP client for each request: the back end's clients carry the token and map
// failures to CustomApiError texts; the game client's local API gets its own trusted root. Every
// client it makes follows redirects only within its own origin, takes at most kMaxBodyBytes of
// reply and gives each request the deadline.
class ApiClientFactory {
public:
    // Far above any reply the back end sends.
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kDeadline{60000};

    // `context` is the screen that asks; with `withInterceptors` a failure also shows the
    // server's error text in a red snack bar on that screen.
    static QCoro::Task<std::unique_ptr<HttpClient>> getClient(QString baseUrl, QPointer<QWidget> context = nullptr,
                                                              bool withInterceptors = true);

    // The back end's API root.
    static QString backEndUrl();

    // The game client's local API and the one root it is trusted with.
    struct LiveClientTrust {
        QString baseUrl;
        QList<QSslCertificate> roots;
    };
    static const LiveClientTrust& liveClientTrust();

    // Settings that tests change.
    static void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);
    static void setDeadline(std::chrono::milliseconds deadline);
    static void setLiveClientTrust(LiveClientTrust trust);
};

}  // namespace kestrova
