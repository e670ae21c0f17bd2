#include "core/api/api_client_factory.h"

#include "core/api/custom_interceptors.h"
#include "core/app_config.h"

#include <QFile>

namespace kestrova {

namespace {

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

ApiClientFactory::ApiClientFactory(SessionManagerService& session) : _session(session) {}

ApiClientFactory::~ApiClientFactory() = default;

const ApiClientFactory::LiveClientTrust& ApiClientFactory::liveClientTrust() const {
    return _liveClientTrust ? *_liveClientTrust : shippedLiveClientTrust();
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

    if (baseUrl == (_liveClientTrust ? _liveClientTrust->baseUrl : shippedLiveClientUrl())) {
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

}  // namespace kestrova
