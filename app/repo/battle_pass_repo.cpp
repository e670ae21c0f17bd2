/*
 * Reads and changes the current season's battle pass, with one callBackEnd request per method and
 * `_showErrors` passed as withInterceptors every time. The reads decode through economy_reply: the
 * pass must be a JSON object, and the rewards and missions must be bare JSON lists, else a
 * DecodeError. The two writes discard the reply, so success is only the absence of an exception.
 */
#include "repo/battle_pass_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "models/api/battle_pass.h"
#include "models/api/battle_pass_mission.h"
#include "models/api/battle_pass_reward.h"
#include "repo/economy_reply.h"

namespace kestrova {

BattlePassRepository::BattlePassRepository(ApiClientFactory& api, QPointer<QObject> context, bool showErrors)
    : _api(api), _context(std::move(context)), _showErrors(showErrors) {}

QCoro::Task<BattlePass> BattlePassRepository::getCurrentBattlePass() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _showErrors, getRequest(QStringLiteral("/seasons/current/pass/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<BattlePass>(reply);
}

QCoro::Task<std::vector<BattlePassReward>> BattlePassRepository::getBattlePassRewards() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _showErrors, getRequest(QStringLiteral("/seasons/current/pass/rewards/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<BattlePassReward>(reply);
}

QCoro::Task<std::vector<BattlePassMission>> BattlePassRepository::getBattlePassMissions() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _showErrors, getRequest(QStringLiteral("/seasons/current/pass/missions/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<BattlePassMission>(reply);
}

QCoro::Task<> BattlePassRepository::claimReward(qint64 rewardId) {
    // Claiming sends no body at all, where sendRequest would default to {}. pathSegment turns the
    // reward id into a single path segment, which goes between "rewards/" and "/claim/".
    HttpRequest request = economy_reply::bodiless(
        "POST", QStringLiteral("/seasons/current/pass/rewards/") + pathSegment(rewardId) + QStringLiteral("/claim/"));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _showErrors, std::move(request));
    // Awaited only so that a failure reaches the caller; the reply itself is dropped.
    co_await std::move(call);
}

QCoro::Task<> BattlePassRepository::buyBattlePass(QString currency) {
    // The currency text is passed as given inside {"currency": ...}; no value is checked here
    // before sending.
    const Json body = {{"currency", currency.toStdString()}};
    QCoro::Task<HttpResponse> call = callBackEnd(
        _api, _context, _showErrors, sendRequest("POST", QStringLiteral("/seasons/current/pass/buy/"), body));
    co_await std::move(call);
}

}  // namespace kestrova
