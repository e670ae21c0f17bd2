// The client beside the game it scores: one busy process per core it may run on doing fixed units of
// work stands in for the game (a game takes every core it gets), while the game's posts come from
// another process at the game's pace (bench/gsi/gsi_poster, 10 a second, the real ~11 KB document).
// Rounds rotate, the order shifted every round: the client takes the posts, a C epoll server takes
// the same posts (bench/gsi/c_gsi_server), on the battle page the least a Qt program drawing each
// score does takes them (bench/gsi/qt_score_floor, on the client's display), nobody takes any.
// Measured on the battle page of a real battle against the development back end's bot (the
// battle's own server), then on the result dialog as that battle ends won (a server the driver
// makes as a battle makes one). The stand-in stops while the bench moves between pages, and while
// the first posts on each page start the game there.
// Prints, per page, the posts' reply p50/p99 and the stand-in's work lost against the nobody round
// of the same rotation, min/median/max over the rounds; the CPU that the client with its display
// server, the C server, and the Qt floor with the display server took in the round beyond the
// nobody round (what the stand-in loses to them at most, without the drift of its own speed between
// rounds), as a share of one core and of the cores the bench runs on (its affinity: `taskset -c
// 0-2` runs it, and everything it starts, on three), and per post; then p50/p99/max of every
// round's posts together, on which the goals are judged against the C server's in the same rounds.
// Usage: bench_beside_game [rounds per page (4)] [seconds per round (5)] [stand-in processes (one per core it runs on)]

#include "driven_client.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace bench;

namespace {

constexpr double kGamePace = 10;
// The client's p99 against the C server's in the same rounds.
constexpr double kGoalP99Ratio = 1.5;
// The client and its display server together, while they take the game's posts.
constexpr double kGoalCorePercent = 1;

// The stand-in for the game: processes that each do fixed units of work, counted in shared memory.
class StandIn {
public:
    explicit StandIn(int processes) {
        _counts = static_cast<std::atomic<long>*>(mmap(nullptr, sizeof(std::atomic<long>) * size_t(processes),
                                                       PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (_counts == MAP_FAILED)
            fail("mmap failed");
        for (int i = 0; i < processes; ++i) {
            new (&_counts[i]) std::atomic<long>(0);
            const pid_t pid = fork();
            if (pid < 0)
                fail("fork failed");
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                // Stopped between pages: a bench started in the background of a shell that has
                // ended would have them hung up by the system, and then measure without a game.
                signal(SIGHUP, SIG_IGN);
                work(_counts[i]);
            }
            _pids.push_back(pid);
        }
        pause();
    }
    ~StandIn() {
        for (const pid_t pid : _pids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    void pause() {
        for (const pid_t pid : _pids)
            kill(pid, SIGSTOP);
    }
    void resume() {
        for (const pid_t pid : _pids)
            kill(pid, SIGCONT);
    }
    long units() const {
        long total = 0;
        for (size_t i = 0; i < _pids.size(); ++i)
            total += _counts[i].load(std::memory_order_relaxed);
        return total;
    }

private:
    // A unit: a walk over a 256 KB table, as a frame touches its caches, and some arithmetic.
    [[noreturn]] static void work(std::atomic<long>& count) {
        std::vector<unsigned> table(65536, 1);
        unsigned state = unsigned(getpid());
        for (;;) {
            for (int step = 0; step < 65536; ++step) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                table[state & 65535] += state;
            }
            count.fetch_add(1, std::memory_order_relaxed);
        }
    }

    std::atomic<long>* _counts;
    std::vector<pid_t> _pids;
};

enum class Taker { client, cServer, qtFloor, nobody };
const char* const kTakerNames[] = {"client", "C server", "Qt floor", "nobody"};

long gKill = 1;

// Who takes the posts beside the client: the C server, and on the battle page the Qt floor.
struct Anchors {
    GameStatePort cServer;
    pid_t cServerPid = 0;
    std::optional<GameStatePort> qtFloor;
    pid_t qtFloorPid = 0;
};

// The CPU seconds each taker's own processes took, indexed as the takers are (client, C server, Qt
// floor): the client and the Qt floor each with the display server they draw on, the C server alone.
std::array<double, 3> cpuSeconds(const DrivenClient& client, const Anchors& anchors) {
    const double display = cpuSecondsOf(client.displayPid());
    return {cpuSecondsOf(client.pid()) + display, cpuSecondsOf(anchors.cServerPid),
            anchors.qtFloor ? cpuSecondsOf(anchors.qtFloorPid) + display : 0};
}

void measurePage(DrivenClient& client, StandIn& standIn, const char* page, const GameStatePort& server,
                 const Anchors& anchors, int rounds, double seconds) {
    std::vector<Taker> takers = {Taker::client, Taker::cServer};
    if (anchors.qtFloor)
        takers.push_back(Taker::qtFloor);
    takers.push_back(Taker::nobody);
    const int turns = int(takers.size());
    const int posting = turns - 1;
    // Per taker that posts: reply p50 and p99, the stand-in's work lost, and the CPU its own
    // processes took beyond the nobody round: % of one core, and milliseconds per post.
    std::vector<double> p50[3], p99[3], lost[3], core[3], perPost[3], replies[3];
    const int cores = coresRunOn();
    // The game's first posts start the battle's game (its notice, the points drawer opening): the
    // rounds measure a game under way.
    gKill += client.post(server, kGamePace, 2, gKill).posts;
    client.idle(std::chrono::seconds(2));
    standIn.resume();
    client.idle(std::chrono::seconds(1));
    for (int round = 0; round < rounds; ++round) {
        double unitsPerSecond[4] = {0, 0, 0, 0};
        std::array<double, 3> percent[4];  // of one core, in each turn
        long posts[4] = {0, 0, 0, 0};
        double spentIn[4] = {0, 0, 0, 0};
        for (int turn = 0; turn < turns; ++turn) {
            const Taker taker = takers[size_t((turn + round) % turns)];
            const int at = int(taker);
            const long before = standIn.units();
            const std::array<double, 3> cpuBefore = cpuSeconds(client, anchors);
            const auto start = Clock::now();
            if (taker == Taker::nobody) {
                client.idle(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
            } else {
                const GameStatePort& to = taker == Taker::client    ? server
                                          : taker == Taker::cServer ? anchors.cServer
                                                                    : *anchors.qtFloor;
                const PostRun run = client.post(to, kGamePace, seconds, gKill);
                gKill += run.posts;
                posts[at] = run.posts;
                replies[at].insert(replies[at].end(), run.repliesMs.begin(), run.repliesMs.end());
                p50[at].push_back(run.p50Ms);
                p99[at].push_back(run.p99Ms);
            }
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            spentIn[at] = spent;
            unitsPerSecond[at] = double(standIn.units() - before) / spent;
            const std::array<double, 3> cpuAfter = cpuSeconds(client, anchors);
            for (size_t of = 0; of < 3; ++of)
                percent[at][of] = 100 * (cpuAfter[of] - cpuBefore[of]) / spent;
        }
        const std::array<double, 3>& nobody = percent[int(Taker::nobody)];
        for (int index = 0; index < posting; ++index) {
            const int at = int(takers[size_t(index)]);
            const double beyond = percent[at][size_t(at)] - nobody[size_t(at)];
            lost[at].push_back(100 * (1 - unitsPerSecond[at] / unitsPerSecond[int(Taker::nobody)]));
            core[at].push_back(beyond);
            perPost[at].push_back(posts[at] > 0 ? beyond / 100 * spentIn[at] * 1000 / double(posts[at]) : 0);
        }
    }
    standIn.pause();
    std::printf("%s (machine load %s)\n", page, loadText().c_str());
    for (int index = 0; index < posting; ++index) {
        const Taker taker = takers[size_t(index)];
        const int at = int(taker);
        std::printf("  %-9s per round: reply p50 ms %s, p99 ms %s; the stand-in's work lost %s %%\n", kTakerNames[at],
                    text(spreadOf(p50[at]), 2).c_str(), text(spreadOf(p99[at]), 2).c_str(),
                    text(spreadOf(lost[at]), 2).c_str());
        std::vector<double> ofCores;
        for (const double share : core[at])
            ofCores.push_back(share / cores);
        std::printf(
            "  %-9s per round: CPU the posts took beyond the nobody round%s: %% of one core %s, %% of the %d "
            "cores run on %s, ms per post %s\n",
            kTakerNames[at], taker == Taker::cServer ? "" : " (with the display server)",
            text(spreadOf(core[at]), 2).c_str(), cores, text(spreadOf(ofCores), 3).c_str(),
            text(spreadOf(perPost[at]), 3).c_str());
        std::printf("  %-9s every round's %zu posts: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", kTakerNames[at],
                    replies[at].size(), percentile(replies[at], 0.5), percentile(replies[at], 0.99),
                    percentile(replies[at], 1));
    }
    const double p99Client = percentile(replies[0], 0.99);
    const double p99CServer = percentile(replies[1], 0.99);
    const double coreMedian = spreadOf(core[0]).median;
    std::printf(
        "  goals: p99 <= %.1fx the C server's: %s (%.2f ms against %.2f ms, every round's posts); client CPU "
        "<= %.0f %% of a core with its display server: %s (median %.2f %%, %.3f ms per post; the C server "
        "%.2f %%",
        kGoalP99Ratio, p99Client <= kGoalP99Ratio * p99CServer ? "met" : "NOT MET", p99Client, p99CServer,
        kGoalCorePercent, coreMedian <= kGoalCorePercent ? "met" : "NOT MET", coreMedian, spreadOf(perPost[0]).median,
        spreadOf(core[1]).median);
    if (anchors.qtFloor)
        std::printf(", the Qt floor %.2f %%, %.3f ms per post", spreadOf(core[int(Taker::qtFloor)]).median,
                    spreadOf(perPost[int(Taker::qtFloor)]).median);
    std::printf("); the stand-in's work lost, median: client %.2f %%, C server %.2f %%\n", spreadOf(lost[0]).median,
                spreadOf(lost[1]).median);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 5;
    const int processes = argc > 3 ? std::max(1, std::atoi(argv[3])) : coresRunOn();
    const std::string loadBefore = loadText();
    // The bot's game outlasts the battle page's rounds with a margin.
    const int gameSeconds = int(rounds * 4 * (seconds + 0.5)) + 40;

    // Forked before any other child, so that none of them is copied into it.
    StandIn standIn(processes);
    DrivenClient client(gameSeconds);
    Child cServerProcess;
    Child qtFloorProcess;
    Anchors anchors;
    anchors.cServer = client.startAnchorServer(cServerProcess);
    anchors.cServerPid = cServerProcess.pid;
    const GameStatePort madeByDriver = client.startGameStateServer();

    std::printf(
        "bench_beside_game: %d stand-in processes on the %d cores it runs on; %d rotations per page of client / "
        "C server / Qt floor (on the battle page) / nobody, %.0f s each at %.0f posts/s; min / median / max over the "
        "rounds; machine load %s\n",
        processes, coresRunOn(), rounds, seconds, kGamePace, loadBefore.c_str());
    std::fflush(stdout);
    client.enterBattle();
    // On the client's display, beside its windows: the display server's work for both is counted.
    anchors.qtFloor = client.startQtFloor(qtFloorProcess);
    anchors.qtFloorPid = qtFloorProcess.pid;
    const auto gameStart = Clock::now();
    measurePage(client, standIn, "battle page, the battle's own server", client.battleServer(), anchors, rounds,
                seconds);
    if (Clock::now() - gameStart > std::chrono::seconds(gameSeconds - 2))
        std::printf("  (the bot's game ended before the rounds did: the last ones met the result dialog)\n");
    client.drive("wait " + std::to_string(gameSeconds + 60) + " Você venceu!");
    client.unwatch(qtFloorProcess);
    stop(qtFloorProcess);
    anchors.qtFloor.reset();
    measurePage(client, standIn, "result dialog as a won battle ends", madeByDriver, anchors, rounds, seconds);
    std::printf("machine load before %s, after %s\n", loadBefore.c_str(), loadText().c_str());
    client.unwatch(cServerProcess);
    stop(cServerProcess);
    return 0;
}
