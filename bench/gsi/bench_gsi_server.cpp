// The client's game-state server as the game meets it: the program as shipped, signed in, on the
// lobby, on the battle page of a real battle against the development back end's bot, and on the
// result dialog as that battle ends won; the game's posts come from another process
// (bench/gsi/gsi_poster: the real ~11 KB document made the player's own, the kills rising with
// every post, one kept connection, the next post after the reply), at the game's pace (10 a second)
// and flat out. On the battle page the posts go to the battle's own server; on the lobby and the
// result dialog, whose battles have no server, to one the driver makes as a battle makes it. Its
// frames leave through the window's real-time link, and the client logs as shipped.
// The anchor, in the same run and in turns with the client (the order swapped every round): a tiny
// C server on epoll (bench/gsi/c_gsi_server) that reads each post whole and answers 200.
// Prints, per page, min/median/max over the rounds of the reply time's p50 and p99 at the game's
// pace, the posts a second flat out, and the client over the C server per pair; then p50/p99/max of
// every round's posts at the game's pace together, on which the goals are judged.
// Usage: bench_gsi_server [rounds (5)] [seconds at the game's pace per round (6)] [seconds flat out (2)]

#include "driven_client.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace bench;

namespace {

constexpr double kGamePace = 10;  // posts a second: the integration file's "throttle" 0.1
constexpr double kGoalP99Ms = 5;            // on a quiet machine
constexpr double kGoalP99Ratio = 1.5;        // against the C server's in the same rounds
constexpr double kGoalFlatOutRatio = 0.5;

struct Side {
    std::vector<double> p50, p99, perSecond, flatP99;
    std::vector<double> replies;  // every post's at the game's pace, every round's
};

long gKill = 1;

void measurePage(DrivenClient& client, const char* page, const GameStatePort& server, const GameStatePort& anchor,
                 int rounds, double pacedSeconds, double flatSeconds) {
    Side ofClient, ofAnchor;
    std::vector<double> ratios;
    const auto run = [&](const GameStatePort& to, Side& into) {
        const PostRun paced = client.post(to, kGamePace, pacedSeconds, gKill);
        gKill += paced.posts;
        const PostRun flat = client.post(to, 0, flatSeconds, gKill);
        gKill += flat.posts;
        into.replies.insert(into.replies.end(), paced.repliesMs.begin(), paced.repliesMs.end());
        into.p50.push_back(paced.p50Ms);
        into.p99.push_back(paced.p99Ms);
        into.perSecond.push_back(flat.perSecond());
        into.flatP99.push_back(flat.p99Ms);
        return flat.perSecond();
    };
    ratios = kestrova::bench::pairedRatios(
        rounds, [&] { return run(anchor, ofAnchor); }, [&] { return run(server, ofClient); });
    std::printf("%s (machine load %s)\n", page, loadText().c_str());
    std::printf("  game's pace, reply p50 ms:  client %s, C server %s\n", text(spreadOf(ofClient.p50), 2).c_str(),
                text(spreadOf(ofAnchor.p50), 2).c_str());
    std::printf("  game's pace, reply p99 ms:  client %s, C server %s\n", text(spreadOf(ofClient.p99), 2).c_str(),
                text(spreadOf(ofAnchor.p99), 2).c_str());
    std::printf("  flat out, posts/s:          client %s, C server %s\n", text(spreadOf(ofClient.perSecond), 0).c_str(),
                text(spreadOf(ofAnchor.perSecond), 0).c_str());
    std::printf("  flat out, reply p99 ms:     client %s, C server %s\n", text(spreadOf(ofClient.flatP99), 2).c_str(),
                text(spreadOf(ofAnchor.flatP99), 2).c_str());
    std::printf("  flat out, client / C server per pair: %s x\n", text(spreadOf(ratios), 2).c_str());
    std::printf("  game's pace, every round's %zu posts: client p50 %.2f ms, p99 %.2f ms, max %.2f ms; C server p50 %.2f "
                "ms, p99 %.2f ms, max %.2f ms\n",
                ofClient.replies.size(), percentile(ofClient.replies, 0.5), percentile(ofClient.replies, 0.99),
                percentile(ofClient.replies, 1), percentile(ofAnchor.replies, 0.5), percentile(ofAnchor.replies, 0.99),
                percentile(ofAnchor.replies, 1));
    const double p99 = percentile(ofClient.replies, 0.99);
    const double p99Anchor = percentile(ofAnchor.replies, 0.99);
    const double ratio = spreadOf(ratios).median;
    std::printf("  goals: p99 <= %.1fx the C server's at the game's pace: %s (%.2f ms against %.2f ms, every round's "
                "posts); p99 <= %.0f ms on a quiet machine: %s; flat out >= %.1fx the C server: %s (median %.2fx)\n",
                kGoalP99Ratio, p99 <= kGoalP99Ratio * p99Anchor ? "met" : "NOT MET", p99, p99Anchor, kGoalP99Ms,
                p99 <= kGoalP99Ms ? "met" : "NOT MET", kGoalFlatOutRatio, ratio >= kGoalFlatOutRatio ? "met" : "NOT MET",
                ratio);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double pacedSeconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 6;
    const double flatSeconds = argc > 3 ? std::max(0.5, std::atof(argv[3])) : 2;
    const std::string loadBefore = loadText();
    // The bot's game outlasts the battle page's rounds, both sides', with a margin.
    const int gameSeconds = int(rounds * 2 * (pacedSeconds + flatSeconds + 1)) + 30;

    DrivenClient client(gameSeconds);
    Child anchorProcess;
    const GameStatePort anchor = client.startAnchorServer(anchorProcess);
    const GameStatePort madeByDriver = client.startGameStateServer();

    std::printf("bench_gsi_server: the program as shipped on Xvfb, %d rounds per page of %.0f s at %.0f posts/s and "
                "%.1f s flat out, in turns with a C epoll server; min / median / max over the rounds; machine load %s\n",
                rounds, pacedSeconds, kGamePace, flatSeconds, loadBefore.c_str());
    std::fflush(stdout);
    client.drive("home");
    client.idle(std::chrono::seconds(3));
    measurePage(client, "lobby", madeByDriver, anchor, rounds, pacedSeconds, flatSeconds);

    client.enterBattle();
    const auto gameStart = Clock::now();
    client.idle(std::chrono::seconds(2));
    measurePage(client, "battle page, the battle's own server", client.battleServer(), anchor, rounds, pacedSeconds,
                flatSeconds);
    if (Clock::now() - gameStart > std::chrono::seconds(gameSeconds - 2))
        std::printf("  (the bot's game ended before the rounds did: the last ones met the result dialog)\n");
    // The player's kills put the player ahead: the game ends won.
    client.drive("wait " + std::to_string(gameSeconds + 60) + " Você venceu!");
    client.idle(std::chrono::seconds(3));
    measurePage(client, "result dialog as a won battle ends", madeByDriver, anchor, rounds, pacedSeconds, flatSeconds);
    std::printf("machine load before %s, after %s\n", loadBefore.c_str(), loadText().c_str());
    client.unwatch(anchorProcess);
    stop(anchorProcess);
    return 0;
}
