/*
 * Reads the finished battle and then the player's refreshed account in one coroutine, and decides
 * victory from the battle's score entries. scoreIn and accountIdIn read entries leniently, turning
 * anything malformed into 0 or no id. This way a bad entry cannot throw while wonIn sorts the
 * entries into the player's and the opponent's.
 */
#include "ui/battle/battle_ending.h"

#include "core/error_sink.h"
#include "core/json.h"
#include "core/log.h"
#include "models/api/battle.h"
#include "repo/account_repo.h"
#include "repo/battle_repo.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace kestrova {

namespace {

double scoreIn(const Json& entry) {
    if (!entry.is_object())
        return 0;
    const auto score = entry.find("score");
    return score != entry.end() && score->is_number() ? score->get<double>() : 0;
}

std::optional<std::int64_t> accountIdIn(const Json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    const auto id = entry.find("account_id");
    if (id == entry.end() || !id->is_number())
        return std::nullopt;
    return id->get<std::int64_t>();
}

// Whether the player's score beats the other's, the player being `myId`'s entry.
bool wonIn(const Battle& battle, std::optional<std::int64_t> myId) {
    Json mine = Json::object();
    Json theirs = Json::object();
    // Missing scores loop over nothing. Every entry that is not the player's becomes theirs, so
    // with several such entries the last one counts. With no id known, mine stays empty and scores
    // 0.
    for (const RawJson& entry : battle.scores().value_or(std::vector<RawJson>())) {
        if (myId && accountIdIn(entry.json()) == myId)
            mine = entry.json();
        else
            theirs = entry.json();
    }
    // Strictly greater: a tie, such as 12.5 against 12.5, is not a win.
    return scoreIn(mine) > scoreIn(theirs);
}

}  // namespace

QCoro::Task<std::optional<BattleEnding>> readBattleEnding(ApiClientFactory& api, QPointer<QObject> context,
                                                          QString publicId, std::optional<Account> account,
                                                          Liveness alive) {
    // A finished match must not keep the page, whatever stopped its reading: a failure of ours
    // leaves for the history as the back end's do.
    std::optional<Battle> battle;
    // Failures are kept here and examined only after the liveness check, so a page that ended
    // returns none without logging.
    std::exception_ptr failed;
    try {
        BattleRepository battles(api, context);
        battle = co_await battles.retrieve(publicId);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!alive)
        co_return std::nullopt;
    logLine(QStringLiteral("acabou"));
    if (failed) {
        logLine(describeException(failed));
        co_return std::nullopt;
    }
    // Without an account id the ending carries only won, and no second request is made.
    const std::optional<std::int64_t> myId = account ? account->id() : std::nullopt;
    BattleEnding ending{.won = wonIn(*battle, myId)};
    if (!myId)
        co_return ending;
    try {
        AccountRepository accounts(api, context, true);
        ending.account = co_await accounts.getAccount(*myId);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!alive)
        co_return std::nullopt;
    if (failed) {
        logLine(describeException(failed));
        co_return std::nullopt;
    }
    co_return ending;
}

}  // namespace kestrova
