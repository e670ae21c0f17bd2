#include "ui/battle/battle_feeds.h"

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
    QCoro::Task<Cs2Credentials> cs2Credentials() override { co_return Cs2Credentials(); }
    std::unique_ptr<Cs2Server> cs2Server(int, QString, QString, WebSocketManager&) override {
        return std::make_unique<UnavailableServer>();
    }
    QCoro::Task<LiveGame> readLiveGame() override {
        throw std::runtime_error("League of Legends live client not available");
        co_return LiveGame();
    }
};

}  // namespace

std::shared_ptr<BattleFeeds> unavailableBattleFeeds() {
    return std::make_shared<UnavailableFeeds>();
}

}  // namespace kestrova
