/*
 * Runs a TLS test server that serves one JSON document under a leaf certificate from this
 * instance's own authority, and loads recorded fixtures from the source tree for it to serve.
 * trust() pairs the server's address with that root so a client can pin it, and setDocument can
 * swap the served body at any time.
 */
#include "fake_live_client.h"

#include "test_support.h"

#include <QFile>

#include <stdexcept>

namespace kestrova::testing {

FakeLiveClient::FakeLiveClient(const Json& document, QObject* parent, quint16 port) : QObject(parent) {
    if (port != 0)
        _server.listenOn(port);
    const TestAuthority::Leaf leaf = _authority.issue(QStringLiteral("rclient"));
    _server.useCertificate(leaf.certificate, leaf.key);
    setDocument(document);
}

ApiClientFactory::LiveClientTrust FakeLiveClient::trust() const {
    return {_server.baseUrl(), {_authority.root()}};
}

ApiClientFactory::LiveClientTrust FakeLiveClient::noGameRunning() {
    return {QStringLiteral("https://127.0.0.1:%1").arg(portOutsideTheAnyPortRange()), {TestAuthority().root()}};
}

void FakeLiveClient::setDocument(const Json& document) {
    _server.setReplyBody(QByteArray::fromStdString(document.dump()));
}

Json FakeLiveClient::fixture(const QString& name) {
    // Throws std::runtime_error when the file cannot be opened or does not parse, so a test fails
    // loudly instead of getting an empty document.
    QFile file(sourceDir() + QStringLiteral("/tests/fixtures/lol/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no fixture " + name.toStdString());
    const std::optional<Json> json = parseJson(file.readAll());
    if (!json)
        throw std::runtime_error("unreadable fixture " + name.toStdString());
    return *json;
}

Json FakeLiveClient::currentFixture(const QString& name) {
    return withPlayerIds(fixture(name));
}

Json FakeLiveClient::withPlayerIds(Json document) {
    if (document.contains("allPlayers")) {
        for (Json& player : document["allPlayers"]) {
            if (!player.contains("riotIdGameName")) {
                const std::string summoner = player.value("summonerName", std::string());
                // "Ahri#EUW" gives "Ahri"; with no "#", find returns npos and the whole name is
                // kept; with no "summonerName" the id becomes empty.
                player["riotIdGameName"] = summoner.substr(0, summoner.find('#'));
            }
        }
    }
    return document;
}

}  // namespace kestrova::testing
