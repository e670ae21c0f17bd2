/*
 * Provides the two BattleFeeds implementations behind the factory functions. UnavailableFeeds
 * answers with defaults and a server that never listens. AppFeeds reads the saved game-state
 * credentials and the linked Steam id, wraps a GsiLocalServer for each match, and reads the League
 * of Legends live client with its computed score. AppFeeds keeps a reference to AppServices, so
 * the services must outlive any feeds returned by appBattleFeeds.
 */
#include "ui/battle/battle_feeds.h"

#include "app_services.h"
#include "game/calculator.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "game/cs2_gsi_manager.h"
#include "game/gsi_local_server.h"
#include "session/session_manager_service.h"
#include "models/api/account.h"
#include "models/api/steam_gamer_name.h"
#include "repo/account_repo.h"
#include "repo/league_client_api_repo.h"

#include <stdexcept>

namespace kestrova {

namespace {

class UnavailableServer : public BattleFeeds::Cs2Server {
public:
    QCoro::Task<bool> start() override { co_return false; }
    void stop() override {}
};

class UnavailableFeeds : public BattleFeeds {
public:
    // Port 0, with an empty token and an empty Steam id.
    QCoro::Task<Cs2Credentials> cs2Credentials() override { co_return Cs2Credentials(); }
    std::unique_ptr<Cs2Server> cs2Server(const Cs2Credentials&, QString, WebSocketManager&) override {
        return std::make_unique<UnavailableServer>();
    }
    QCoro::Task<std::optional<LiveGame>> readLiveGame() override { co_return std::nullopt; }
};

class GameStateServer : public BattleFeeds::Cs2Server {
public:
    GameStateServer(const BattleFeeds::Cs2Credentials& credentials, QString matchId, WebSocketManager& link)
        : _server(credentials.port, credentials.token, std::move(matchId), link) {
        // An empty Steam id is passed on as it is.
        _server.setPlayerSteamId(credentials.steamId);
    }
    QCoro::Task<bool> start() override { co_return _server.start(); }
    void stop() override { _server.stop(); }

private:
    GsiLocalServer _server;
};

class AppFeeds : public BattleFeeds {
public:
    explicit AppFeeds(AppServices& services) : _services(services) {}
    QCoro::Task<Cs2Credentials> cs2Credentials() override {
        // Outside the try: a failure to read the saved credentials propagates to the caller, while
        // only a failure of the Steam lookup is absorbed.
        const GsiCredentials saved = co_await CS2GsiManager::getSavedCredentials(_services.preferences);
        QString steamId;
        try {
            // The linked Steam account is the player; without it the battle's first post says.
            const UserSession* user = _services.user();
            const std::optional<std::int64_t> id = user != nullptr ? user->account().id() : std::nullopt;
            // No signed-in user, or no account id, skips the request and leaves the Steam id
            // empty.
            if (id) {
                AccountRepository accounts(_services.api, nullptr, false);
                const SteamGamerName steam = co_await accounts.getSteamGamerName(*id);
                steamId = steam.providerId().value_or(QString());
            }
        } catch (...) {
            // The failure is only logged, and the credentials go out with an empty Steam id.
            logLine(QStringLiteral("GSI: conta Steam vinculada não lida: ") +
                    describeException(std::current_exception()));
        }
        co_return Cs2Credentials{saved.port, saved.token, steamId};
    }
    std::unique_ptr<Cs2Server> cs2Server(const Cs2Credentials& credentials, QString matchId,
                                         WebSocketManager& link) override {
        return std::make_unique<GameStateServer>(credentials, std::move(matchId), link);
    }
    QCoro::Task<std::optional<LiveGame>> readLiveGame() override {
        LeagueClientApiRepository liveClient(_services.api, nullptr);
        QCoro::Task<std::optional<LOLGameData>> read = liveClient.runningGame();
        std::optional<LOLGameData> data = co_await std::move(read);
        // No data gives none without computing a score.
        if (!data)
            co_return std::nullopt;
        // The score is computed from the same data that is then moved into the result.
        const QString score = Calculator(*data).score();
        co_return LiveGame{std::move(*data), score};
    }

private:
    AppServices& _services;
};

}  // namespace

std::shared_ptr<BattleFeeds> appBattleFeeds(AppServices& services) {
    return std::make_shared<AppFeeds>(services);
}

std::shared_ptr<BattleFeeds> unavailableBattleFeeds() {
    return std::make_shared<UnavailableFeeds>();
}

Json OverlayScores::toJson() const {
    Json map = Json::object();
    map["playerUsername"] = playerUsername.toStdString();
    // The casts keep the numbers as JSON floating-point values, matching the rule that scores
    // travel as real numbers.
    map["playerScore"] = double(playerScore);
    map["opponentUsername"] = opponentUsername.toStdString();
    map["opponentScore"] = double(opponentScore);
    return map;
}

}  // namespace kestrova
