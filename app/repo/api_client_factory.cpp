#include "repo/api_client_factory.h"

#include "core/api/http_client.h"

#include "repo/custom_interceptors.h"
#include "core/app_config.h"

#include <QFile>
#include <QUrl>

namespace kestrova {

namespace {

#ifdef KESTROVA_DEV_LIVE_CLIENT
// A development build reads the development back end's stand-in for the game client: its address,
// on this machine only, and the file of the root it was made with. Released builds have no such code.
QString devLiveClientUrl() {
    const QUrl url(qEnvironmentVariable("KESTROVA_DEV_LIVE_CLIENT_URL"));
    if (url.scheme() != QLatin1String("https") || url.host() != QLatin1String("127.0.0.1") || url.port() <= 0 ||
        !url.path().isEmpty())
        return QString();
    return url.toString();
}
#endif

QString shippedLiveClientUrl() {
    return QStringLiteral("https://127.0.0.1:2999");
}

// Read at the first request to the game client: reading a certificate starts the TLS back end,
// which no other request needs.
const ApiClientFactory::LiveClientTrust& shippedLiveClientTrust() {
    static const ApiClientFactory::LiveClientTrust trust = [] {
        QFile file(QStringLiteral(":/assets/certs/lol_live_client_root.pem"));
        file.open(QIODevice::ReadOnly);
        return ApiClientFactory::LiveClientTrust{shippedLiveClientUrl(),
                                                 QSslCertificate::fromData(file.readAll(), QSsl::Pem)};
    }();
    return trust;
}

}  // namespace

ApiClientFactory::ApiClientFactory(SessionTokens session) : _session(std::move(session)) {
#ifdef KESTROVA_DEV_LIVE_CLIENT
    const QString rootFile = qEnvironmentVariable("KESTROVA_DEV_LIVE_CLIENT_ROOT");
    if (const QString url = devLiveClientUrl(); !url.isEmpty() && !rootFile.isEmpty())
        followLiveClientRoot(url, rootFile);
#endif
}

ApiClientFactory::~ApiClientFactory() = default;

const ApiClientFactory::LiveClientTrust& ApiClientFactory::liveClientTrust() const {
    if (_rootFile)
        reloadRootFile();
    return _liveClientTrust ? *_liveClientTrust : shippedLiveClientTrust();
}

QString ApiClientFactory::liveClientUrl() const {
    return _liveClientTrust ? _liveClientTrust->baseUrl : shippedLiveClientUrl();
}

void ApiClientFactory::followLiveClientRoot(QString baseUrl, QString rootFile) {
    // Until the file holds a root, nothing is trusted there.
    _liveClientTrust = LiveClientTrust{std::move(baseUrl), {}};
    _rootFile = RootFile{std::move(rootFile), {}};
}

void ApiClientFactory::reloadRootFile() const {
    QFile file(_rootFile->path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray pem = file.readAll();
    if (pem == _rootFile->pem)
        return;
    const QList<QSslCertificate> roots = QSslCertificate::fromData(pem, QSsl::Pem);
    // A file still being written keeps the trust it had.
    if (roots.isEmpty())
        return;
    _rootFile->pem = pem;
    _liveClientTrust->roots = roots;
    // A connection still open to the stand-in would keep checking it against the old root.
    networkAccess().clearConnectionCache();
}

QString ApiClientFactory::backEndUrl() {
    return AppConfig::current().apiUrl();
}

void ApiClientFactory::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive) {
    _connectTimeout = connect;
    _receiveTimeout = receive;
}

QCoro::Task<std::unique_ptr<HttpClient>> ApiClientFactory::getClient(QString baseUrl, QPointer<QObject> context,
                                                                     bool withInterceptors) {
    auto client = std::make_unique<HttpClient>(baseUrl);
    client->setTimeouts(_connectTimeout, _receiveTimeout);
    client->setDeadline(_deadline);
    client->setMaxBodyBytes(kMaxBodyBytes);
    // Sign-in and registration carry no token but a password and personal data, and a reply
    // from elsewhere must never pass for the back end's.
    client->setSameOriginRedirectsOnly(true);
    client->addInterceptor(std::make_unique<CustomInterceptors>(_session, _lifeline.liveness()));
    if (withInterceptors && context)
        client->addInterceptor(std::make_unique<ErrorPresenterInterceptor>(context));

    if (baseUrl == liveClientUrl()) {
        const LiveClientTrust& trust = liveClientTrust();
        // The game client's certificate chains to its maker's root but names "rclient", not the
        // loopback address: trust that root alone and accept only the name mismatch.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(trust.roots);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        client->setTls(tls, {QSslError::HostNameMismatch});
    }
    co_return client;
}

void ApiClientFactory::setLiveClientTrust(LiveClientTrust trust) {
    _rootFile.reset();
    _liveClientTrust = std::move(trust);
    // A connection still open to the same address would keep checking the game client against
    // the trust it was opened with.
    networkAccess().clearConnectionCache();
}

}  // namespace kestrova
