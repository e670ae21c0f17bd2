// The client beside the game it scores: one busy process per core it may run on doing fixed units of
// work stands in for the game (a game takes every core it gets), while the game's posts come from
// another process at the game's pace (bench/gsi/gsi_poster, 10 a second, the real ~11 KB document).
// Rounds rotate, the order shifted every round: the client takes the posts, a C epoll server takes
// the same posts (bench/gsi/c_gsi_server), nobody takes any. Measured on the battle page of a real
// battle against the development back end's bot (the battle's own server), then on the result dialog
// as that battle ends won (a server the driver makes as a battle makes one). The stand-in stops while
// the bench moves between pages, and while the first posts on each page start the game there.
// Prints, per page, the posts' reply p50/p99 and the stand-in's work lost against the nobody round
// of the same rotation, min/median/max over the rounds; the CPU that the client with its display
// server, and the C server, took in the round beyond the nobody round (what the stand-in loses to
// them at most, without the drift of its own speed between rounds), as a share of one core and of
// the cores the bench runs on (its affinity: `taskset -c 0-2` runs it, and everything it starts, on
// three), and per post; then p50/p99/max of every round's posts together, on which the goals are
// judged against the C server's in the same rounds.
// Usage: bench_beside_game [rounds per page (4)] [seconds per round (5)] [stand-in processes (one per core it runs on)]

#include "driven_client.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

enum class Taker { client, cServer, nobody };
const char* const kTakerNames[] = {"client", "C server", "nobody"};

long gKill = 1;

// The CPU seconds of the client with its display server, and of the C server.
struct Cpu {
    double client = 0;
    double cServer = 0;
};
Cpu cpuSeconds(const DrivenClient& client, pid_t anchor) {
    return {cpuSecondsOf(client.pid()) + cpuSecondsOf(client.displayPid()), cpuSecondsOf(anchor)};
}

void measurePage(DrivenClient& client, StandIn& standIn, const char* page, const GameStatePort& server,
                 const GameStatePort& anchor, pid_t anchorPid, int rounds, double seconds) {
    // Per taker: reply p50 and p99, the stand-in's work lost, and the CPU its own process (the client
    // with its display server, or the C server) took beyond the nobody round: % of one core, and
    // milliseconds per post.
    std::vector<double> p50[2], p99[2], lost[2], core[2], perPost[2], replies[2];
    const int cores = coresRunOn();
    // The game's first posts start the battle's game (its notice, the points drawer opening): the
    // rounds measure a game under way.
    gKill += client.post(server, kGamePace, 2, gKill).posts;
    client.idle(std::chrono::seconds(2));
    standIn.resume();
    client.idle(std::chrono::seconds(1));
    for (int round = 0; round < rounds; ++round) {
        double unitsPerSecond[3] = {0, 0, 0};
        Cpu percent[3];  // of one core, in each turn
        long posts[3] = {0, 0, 0};
        double spentIn[3] = {0, 0, 0};
        for (int turn = 0; turn < 3; ++turn) {
            const Taker taker = Taker((turn + round) % 3);
            const long before = standIn.units();
            const Cpu cpuBefore = cpuSeconds(client, anchorPid);
            const auto start = Clock::now();
            if (taker == Taker::nobody) {
                client.idle(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
            } else {
                const PostRun run = client.post(taker == Taker::client ? server : anchor, kGamePace, seconds, gKill);
                gKill += run.posts;
                posts[int(taker)] = run.posts;
                replies[int(taker)].insert(replies[int(taker)].end(), run.repliesMs.begin(), run.repliesMs.end());
                p50[int(taker)].push_back(run.p50Ms);
                p99[int(taker)].push_back(run.p99Ms);
            }
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            spentIn[int(taker)] = spent;
            unitsPerSecond[int(taker)] = double(standIn.units() - before) / spent;
            const Cpu cpuAfter = cpuSeconds(client, anchorPid);
            percent[int(taker)] = {100 * (cpuAfter.client - cpuBefore.client) / spent,
                                   100 * (cpuAfter.cServer - cpuBefore.cServer) / spent};
        }
        const Cpu& nobody = percent[int(Taker::nobody)];
        const double beyond[2] = {percent[int(Taker::client)].client - nobody.client,
                                  percent[int(Taker::cServer)].cServer - nobody.cServer};
        for (const Taker taker : {Taker::client, Taker::cServer}) {
            const int at = int(taker);
            lost[at].push_back(100 * (1 - unitsPerSecond[at] / unitsPerSecond[int(Taker::nobody)]));
            core[at].push_back(beyond[at]);
            perPost[at].push_back(posts[at] > 0 ? beyond[at] / 100 * spentIn[at] * 1000 / double(posts[at]) : 0);
        }
    }
    standIn.pause();
    std::printf("%s (machine load %s)\n", page, loadText().c_str());
    for (const Taker taker : {Taker::client, Taker::cServer}) {
        const int at = int(taker);
        std::printf("  %-9s per round: reply p50 ms %s, p99 ms %s; the stand-in's work lost %s %%\n", kTakerNames[at],
                    text(spreadOf(p50[at]), 2).c_str(), text(spreadOf(p99[at]), 2).c_str(),
                    text(spreadOf(lost[at]), 2).c_str());
        std::vector<double> ofCores;
        for (const double share : core[at])
            ofCores.push_back(share / cores);
        std::printf("  %-9s per round: CPU the posts took beyond the nobody round%s: %% of one core %s, %% of the %d "
                    "cores run on %s, ms per post %s\n",
                    kTakerNames[at], taker == Taker::client ? " (with the display server)" : "",
                    text(spreadOf(core[at]), 2).c_str(), cores, text(spreadOf(ofCores), 3).c_str(),
                    text(spreadOf(perPost[at]), 3).c_str());
        std::printf("  %-9s every round's %zu posts: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", kTakerNames[at],
                    replies[at].size(), percentile(replies[at], 0.5), percentile(replies[at], 0.99),
                    percentile(replies[at], 1));
    }
    const double p99Client = percentile(replies[0], 0.99);
    const double p99CServer = percentile(replies[1], 0.99);
    const double coreMedian = spreadOf(core[0]).median;
    std::printf("  goals: p99 <= %.1fx the C server's: %s (%.2f ms against %.2f ms, every round's posts); client CPU "
                "<= %.0f %% of a core with its display server: %s (median %.2f %%, %.3f ms per post; the C server "
                "%.2f %%); the stand-in's work lost, median: client %.2f %%, C server %.2f %%\n",
                kGoalP99Ratio, p99Client <= kGoalP99Ratio * p99CServer ? "met" : "NOT MET", p99Client, p99CServer,
                kGoalCorePercent, coreMedian <= kGoalCorePercent ? "met" : "NOT MET", coreMedian,
                spreadOf(perPost[0]).median, spreadOf(core[1]).median, spreadOf(lost[0]).median,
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
    const int gameSeconds = int(rounds * 3 * (seconds + 0.5)) + 40;

    // Forked before any other child, so that none of them is copied into it.
    StandIn standIn(processes);
    DrivenClient client(gameSeconds);
    Child anchorProcess;
    const GameStatePort anchor = client.startAnchorServer(anchorProcess);
    const GameStatePort madeByDriver = client.startGameStateServer();

    std::printf("bench_beside_game: %d stand-in processes on the %d cores it runs on; %d rotations per page of client / "
                "C server / nobody, %.0f s each at %.0f posts/s; min / median / max over the rounds; machine load %s\n",
                processes, coresRunOn(), rounds, seconds, kGamePace, loadBefore.c_str());
    std::fflush(stdout);
    client.enterBattle();
    const auto gameStart = Clock::now();
    measurePage(client, standIn, "battle page, the battle's own server", client.battleServer(), anchor,
                anchorProcess.pid, rounds, seconds);
    if (Clock::now() - gameStart > std::chrono::seconds(gameSeconds - 2))
        std::printf("  (the bot's game ended before the rounds did: the last ones met the result dialog)\n");
    client.drive("wait " + std::to_string(gameSeconds + 60) + " Você venceu!");
    measurePage(client, standIn, "result dialog as a won battle ends", madeByDriver, anchor, anchorProcess.pid,
                rounds, seconds);
    std::printf("machine load before %s, after %s\n", loadBefore.c_str(), loadText().c_str());
    client.unwatch(anchorProcess);
    stop(anchorProcess);
    return 0;
}
