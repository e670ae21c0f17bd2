#include "core/api/api_client_factory.h"

#include "core/api/custom_interceptors.h"
#include "core/app_config.h"

#include <QFile>

namespace kestrova {

namespace {

std::chrono::milliseconds connectTimeout{10000};
std::chrono::milliseconds receiveTimeout{30000};
std::chrono::milliseconds deadline = ApiClientFactory::kDeadline;

ApiClientFactory::LiveClientTrust& trustSlot() {
    static ApiClientFactory::LiveClientTrust trust = [] {
        QFile file(QStringLiteral(":/assets/certs/lol_live_client_root.pem"));
        file.open(QIODevice::ReadOnly);
        return ApiClientFactory::LiveClientTrust{QStringLiteral("https://127.0.0.1:2999"),
                                                 QSslCertificate::fromData(file.readAll(), QSsl::Pem)};
    }();
    return trust;
}

}  // namespace

QString ApiClientFactory::backEndUrl() {
    return AppConfig::current().apiUrl();
}

const ApiClientFactory::LiveClientTrust& ApiClientFactory::liveClientTrust() {
    return trustSlot();
}

void ApiClientFactory::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive) {
    connectTimeout = connect;
    receiveTimeout = receive;
}

void ApiClientFactory::setDeadline(std::chrono::milliseconds value) {
    deadline = value;
}

void ApiClientFactory::setLiveClientTrust(LiveClientTrust trust) {
    trustSlot() = std::move(trust);
}

QCoro::Task<std::unique_ptr<HttpClient>> ApiClientFactory::getClient(QString baseUrl, QPointer<QWidget> context,
                                                                     bool withInterceptors) {
    auto client = std::make_unique<HttpClient>(baseUrl);
    client->setTimeouts(connectTimeout, receiveTimeout);
    client->setDeadline(deadline);
    client->setMaxBodyBytes(kMaxBodyBytes);
    // Sign-in and registration carry no token but a password and personal data, and a reply
    // from elsewhere must never pass for the back end's.
    client->setSameOriginRedirectsOnly(true);
    client->addInterceptor(std::make_unique<CustomInterceptors>());
    if (withInterceptors && context)
        client->addInterceptor(std::make_unique<ErrorSnackBarInterceptor>(context));

    const LiveClientTrust& trust = liveClientTrust();
    if (baseUrl == trust.baseUrl) {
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
