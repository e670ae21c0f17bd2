#pragma once

#include "repo/api_client_factory.h"
#include "core/json.h"
#include "test_authority.h"
#include "tls_test_server.h"

#include <QObject>

namespace kestrova::testing {

// The game client's live-data service as the tests meet it: HTTPS on 127.0.0.1 with a certificate
// named "rclient" from a root made for this instance alone, serving one chosen document. Hand
// trust() to ApiClientFactory::setLiveClientTrust to pin its root for its address.
class FakeLiveClient : public QObject {
    Q_OBJECT
public:
    // On `port` of 127.0.0.1, or any free one.
    explicit FakeLiveClient(const Json& document = Json::object(), QObject* parent = nullptr, quint16 port = 0);

    TlsTestServer& server() { return _server; }
    QString baseUrl() const { return _server.baseUrl(); }
    const QSslCertificate& root() const { return _authority.root(); }
    ApiClientFactory::LiveClientTrust trust() const;
    // An address where no game client listens, and none will while the test runs.
    static ApiClientFactory::LiveClientTrust noGameRunning();

    void setDocument(const Json& document);
    void setStatus(int status) { _server.setReplyStatus(status); }
    qsizetype reads() const { return _server.requests().size(); }

    // A document of tests/fixtures/lol as it is.
    static Json fixture(const QString& name);
    // The same with the player ids of the running game, which the recorded documents predate:
    // each player's "riotIdGameName" is its "summonerName" up to the first "#".
    static Json currentFixture(const QString& name);
    static Json withPlayerIds(Json document);

private:
    TestAuthority _authority{QStringLiteral("Kestrova Test Live Client Root")};
    TlsTestServer _server;
};

}  // namespace kestrova::testing
