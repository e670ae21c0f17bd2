// What the signed-in client costs while nobody touches it, page by page, beside a bare Qt window
// measured over the same seconds: the CPU it takes (every thread, % of one core) and how often its
// threads wake (voluntary and involuntary context switches per second). The pages: the lobby, a
// static page (the FAQ), the hero store, a battle's result over the history, the window hidden to
// the tray, and last the result dialog as a won battle ends: a real battle against the development
// back end's bot, played with the game's posts from another process until the player leads, its
// result dialog opened by the client itself. Then the memory of the lobby before and after a visit
// of every page.
// The client is the program as shipped plus the driver on its standard input (bench/driver); it runs
// on a private Xvfb with a tray, a private D-Bus session and keyring, against the development back
// end, with logging as shipped. Its programs lie beside this bench in the build tree.
// Usage: bench_idle [rounds (5)] [seconds per round (4)] [only pages whose name starts with this;
//                   "pages visited": the memory of the visit alone]

#include "driven_client.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace bench;

namespace {

struct Scenario {
    const char* name;
    std::vector<std::string> commands;  // driver commands; "pause <ms>" lets time pass
    double goalCpuPercent;              // 0: none set
    double goalWakeUps = 0;             // per second; 0: none set
};

// Each starts from the lobby with no dialog open; b7d1c2a0-1001 is a battle of the development back
// end's history.
const std::vector<Scenario> kScenarios = {
    {"lobby", {"home"}, 0.5, 20},
    {"FAQ (a static page)", {"home", "open /dashboard/faq"}, 0.3},
    {"hero store, second row", {"home", "open /dashboard/store", "pause 1500", "scroll-row kestrova::HeroStoreCard 2"}, 0},
    {"battle result over the history", {"home", "open /dashboard/battles", "pause 1500", "result b7d1c2a0-1001"}, 0},
    {"hidden to the tray", {"home", "pause 1500", "close"}, 0},
};
const char* const kWonBattle = "result dialog as a won battle ends";
constexpr double kWonBattleGoal = 3.0;

// The pages a player reaches from the header and its menu.
const std::vector<std::string> kPages = {
    "/dashboard/store",   "/dashboard/battle-pass",  "/dashboard/wardrobe",       "/dashboard/leagues",
    "/dashboard/ranking", "/dashboard/transactions", "/dashboard/trusted-user",   "/dashboard/coin-purchase",
    "/dashboard/profile", "/dashboard/battles",      "/dashboard/referral",       "/dashboard/settings",
    "/dashboard/faq",     "/dashboard/use-terms",    "/dashboard/privacy-policy",
};

constexpr auto kSettle = std::chrono::seconds(3);
constexpr std::string_view kPagesVisited = "pages visited";
// The bot's game: long enough for the posts that put the player ahead.
constexpr int kBotGameSeconds = 20;

struct Idle {
    std::vector<double> cpuPercent;
    std::vector<double> wakeUps;
};

void measureIdle(DrivenClient& client, pid_t bare, int rounds, int seconds, double goal, double goalWakeUps = 0) {
    Idle ofClient, ofBare;
    std::vector<double> cpuOver;
    for (int round = 0; round < rounds; ++round) {
        const ProcessSample a0 = sample(client.pid()), b0 = sample(bare);
        client.idle(std::chrono::seconds(seconds));
        const ProcessSample a1 = sample(client.pid()), b1 = sample(bare);
        for (auto [from, to, into] : {std::tuple{&a0, &a1, &ofClient}, std::tuple{&b0, &b1, &ofBare}}) {
            const ProcessUse use = useBetween(*from, *to);
            into->cpuPercent.push_back(100 * use.cpuSeconds / use.seconds);
            into->wakeUps.push_back(double(use.contextSwitches) / use.seconds);
        }
        cpuOver.push_back(ofClient.cpuPercent.back() - ofBare.cpuPercent.back());
    }
    std::printf("  %d x %d s   CPU %% of a core: client %s, bare window %s\n", rounds, seconds,
                text(spreadOf(ofClient.cpuPercent), 2).c_str(), text(spreadOf(ofBare.cpuPercent), 2).c_str());
    std::printf("              wake-ups/s:       client %s, bare window %s\n",
                text(spreadOf(ofClient.wakeUps), 0).c_str(), text(spreadOf(ofBare.wakeUps), 0).c_str());
    std::printf("              CPU over the bare window, per round: %s points\n", text(spreadOf(cpuOver), 2).c_str());
    if (goal > 0) {
        const double median = spreadOf(ofClient.cpuPercent).median;
        std::printf("  goal: CPU <= %.1f %% of a core: %s (median %.2f %%)\n", goal, median <= goal ? "met" : "NOT MET",
                    median);
    }
    if (goalWakeUps > 0) {
        const double median = spreadOf(ofClient.wakeUps).median;
        std::printf("  goal: wake-ups <= %.0f a second: %s (median %.0f)\n", goalWakeUps,
                    median <= goalWakeUps ? "met" : "NOT MET", median);
    }
    std::fflush(stdout);
}

void measurePagesVisited(DrivenClient& client) {
    const auto lobbyResident = [&] {
        client.drive("home");
        client.idle(kSettle);
        return residentMb(client.pid());
    };
    std::vector<double> resident = {lobbyResident()};
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& page : kPages) {
            client.drive("open " + page);
            client.idle(std::chrono::milliseconds(1500));
        }
        resident.push_back(lobbyResident());
    }
    std::printf(
        "pages visited once: lobby RSS %.1f MB before, %.1f MB after a visit of %zu pages (%+.1f MB), "
        "%.1f MB after a second visit (%+.1f MB)\n",
        resident[0], resident[1], kPages.size(), resident[1] - resident[0], resident[2], resident[2] - resident[1]);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const std::string only = argc > 3 ? argv[3] : "";
    const std::string loadBefore = loadText();
    const bool visitOnly = only == kPagesVisited;

    DrivenClient client(kBotGameSeconds);
    Child bare = spawn({siblingProgram("bare_window")}, {{"DISPLAY", client.displayName()}, {"QT_QPA_PLATFORM", "xcb"}});
    if (!waitForLine(bare, "first-frame", Clock::now() + kBackstop))
        fail("the bare window did not show");
    client.watch(bare);

    std::printf(
        "bench_idle: Xvfb with a tray; %d rounds of %d s per page, client and bare window over the same seconds; "
        "min / median / max; machine load %s\n",
        rounds, seconds, loadBefore.c_str());
    for (const Scenario& scenario : kScenarios) {
        if (visitOnly || !std::string_view(scenario.name).starts_with(only))
            continue;
        for (const std::string& command : scenario.commands)
            client.drive(command);
        client.idle(kSettle);
        std::printf("%s (machine load %s)\n", scenario.name, loadText().c_str());
        measureIdle(client, bare.pid, rounds, seconds, scenario.goalCpuPercent, scenario.goalWakeUps);
    }
    client.drive("show");
    if (only.empty() || visitOnly)
        measurePagesVisited(client);
    if (!visitOnly && std::string_view(kWonBattle).starts_with(only)) {
        // A real battle: the player leads once the game's posts have counted enough kills, and the
        // client opens the result itself when the bot's game ends.
        client.drive("home");
        client.enterBattle();
        client.post(client.battleServer(), 10, 3, 1);
        client.drive("wait " + std::to_string(kBotGameSeconds + 60) + " Você venceu!");
        client.idle(kSettle);
        std::printf("%s (machine load %s)\n", kWonBattle, loadText().c_str());
        measureIdle(client, bare.pid, rounds, seconds, kWonBattleGoal);
    }
    std::printf("machine load before %s, after %s\n", loadBefore.c_str(), loadText().c_str());
    client.unwatch(bare);
    stop(bare);
    return 0;
}
