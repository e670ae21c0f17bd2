#pragma once

#include "core/api/http_client.h"
#include "core/lifeline.h"
#include "repo/custom_interceptors.h"

#include <QObject>
#include <QPointer>
#include <QSslCertificate>

#include <chrono>
#include <memory>
#include <optional>

namespace kestrova {

// Makes a fresh HTTP client for each request: the back end's clients carry the token of `session`
// and map failures to CustomApiError texts; a 401 ends that session. The game client's local API
// gets its own trusted root. Every client it
// makes follows redirects only within its own origin, takes at most kMaxBodyBytes of reply and
// gives each request the deadline.
class ApiClientFactory {
public:
    // Far above any reply the back end sends.
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kDeadline{60000};

    explicit ApiClientFactory(SessionTokens session);
    ~ApiClientFactory();
    ApiClientFactory(const ApiClientFactory&) = delete;
    ApiClientFactory& operator=(const ApiClientFactory&) = delete;

    // `context` is the screen that asks; with `withInterceptors` a failure also goes to the error
    // presenter for that screen (the UI shows the server's error text in a red snack bar).
    QCoro::Task<std::unique_ptr<HttpClient>> getClient(QString baseUrl, QPointer<QObject> context = nullptr,
                                                       bool withInterceptors = true);

    // The back end's API root.
    static QString backEndUrl();

    // The game client's local API and the one root it is trusted with.
    struct LiveClientTrust {
        QString baseUrl;
        QList<QSslCertificate> roots;
    };
    const LiveClientTrust& liveClientTrust() const;

    // Settings that tests change.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);
    void setDeadline(std::chrono::milliseconds deadline) { _deadline = deadline; }
    void setLiveClientTrust(LiveClientTrust trust);
    // The development back end's stand-in for the game client: its address, trusted with the root
    // in `rootFile`, read again whenever the file changes (the stand-in makes a new root each time
    // it starts). Development builds take both from the environment.
    void followLiveClientRoot(QString baseUrl, QString rootFile);

private:
    // The game client's address, without reading any certificate.
    QString liveClientUrl() const;
    void reloadRootFile() const;

    struct RootFile {
        QString path;
        QByteArray pem;  // what was last read from it
    };

    SessionTokens _session;
    std::chrono::milliseconds _connectTimeout{10000};
    std::chrono::milliseconds _receiveTimeout{30000};
    std::chrono::milliseconds _deadline = kDeadline;
    mutable std::optional<LiveClientTrust> _liveClientTrust;  // the shipped root when none
    mutable std::optional<RootFile> _rootFile;                // followed when set
    // Ends when the factory goes: a request still under way then leaves the session alone.
    Lifeline _lifeline{nullptr};
};

}  // namespace kestrova
