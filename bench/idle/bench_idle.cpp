// What the signed-in client costs while nobody touches it, page by page, beside a bare Qt window
// measured over the same seconds: the CPU it takes (every thread) and how often its threads wake
// (voluntary and involuntary context switches). On each page the game-state server, started as a
// battle starts it, is also timed from a post to its reply with the recorded game documents of
// tests/fixtures/cs2, one post to the client and one to the same server alone in a process of its
// own, in turn. Last, the memory of the lobby before and after a visit of every page.
// The client is the program as shipped plus a small driver on its standard input that puts it on
// each page; it runs on a private Xvfb with a tray, a private D-Bus session and keyring, against the
// development back end, with logging as shipped.
// Usage: bench_idle <kestrova_app_driven> <bare_window> <dev_backend> <gsi_server_alone>
//                   [rounds (5)] [seconds per round (4)] [posts per page (200)] [only pages whose name
//                   starts with this, and no visit of every page; "pages visited": the visit alone]

#include "bench_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace bench;

namespace {

struct Scenario {
    const char* name;
    std::vector<std::string> commands;  // driver commands; "wait <ms>" waits between them
};

// Each starts from the lobby with no dialog open; b7d1c2a0-1001 is a battle of the development back
// end's history.
const std::vector<Scenario> kScenarios = {
    {"lobby", {"home"}},
    {"FAQ (a static page)", {"home", "open /dashboard/faq"}},
    {"hero store, second row", {"home", "open /dashboard/store", "wait 1500", "scroll-row kestrova::HeroStoreCard 2"}},
    {"battle result over the history", {"home", "open /dashboard/battles", "wait 1500", "result b7d1c2a0-1001"}},
    {"battle result as a won battle ends", {"home", "wait 1500", "won b7d1c2a0-1001"}},
    {"hidden to the tray", {"home", "wait 1500", "close"}},
};

// The pages a player reaches from the header and its menu.
const std::vector<std::string> kPages = {
    "/dashboard/store",   "/dashboard/battle-pass",  "/dashboard/wardrobe",       "/dashboard/leagues",
    "/dashboard/ranking", "/dashboard/transactions", "/dashboard/trusted-user",   "/dashboard/coin-purchase",
    "/dashboard/profile", "/dashboard/battles",      "/dashboard/referral",       "/dashboard/settings",
    "/dashboard/faq",     "/dashboard/use-terms",    "/dashboard/privacy-policy",
};

constexpr auto kSettle = std::chrono::seconds(3);
constexpr std::string_view kPagesVisited = "pages visited";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The recorded game documents, each as the game posts it with the installation's token.
std::vector<std::string> gamePosts(const std::string& token) {
    std::vector<std::string> posts;
    for (const auto& entry : std::filesystem::directory_iterator(KESTROVA_SOURCE_DIR "/tests/fixtures/cs2")) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string document = readFile(entry.path());
        const size_t open = document.find('{');
        if (open == std::string::npos)
            continue;
        const std::string body = "{\"auth\":{\"token\":\"" + token + "\"}," + document.substr(open + 1);
        posts.push_back("POST /gsi HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    if (posts.empty())
        fail("no game documents in tests/fixtures/cs2");
    return posts;
}

// One kept connection to a game-state server, as the game keeps one.
class GamePoster {
public:
    explicit GamePoster(int port) : _port(port) {}
    ~GamePoster() { disconnect(); }

    // Milliseconds from writing the post to having read the whole reply.
    double post(const std::string& request) {
        // A server closes a connection left idle; the game then opens another.
        if (_fd >= 0) {
            pollfd entry{_fd, POLLIN, 0};
            char byte;
            if (poll(&entry, 1, 0) > 0 && read(_fd, &byte, 1) <= 0)
                disconnect();
        }
        if (_fd < 0)
            connectNow();
        const auto start = Clock::now();
        if (write(_fd, request.data(), request.size()) != ssize_t(request.size()))
            fail("a post to port " + std::to_string(_port) + " failed");
        std::string reply;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        size_t length = 0;
        for (;;) {
            const ssize_t got = read(_fd, buffer, sizeof buffer);
            if (got <= 0)
                fail("port " + std::to_string(_port) + " closed the connection without a reply");
            reply.append(buffer, size_t(got));
            if (headEnd == std::string::npos && (headEnd = reply.find("\r\n\r\n")) != std::string::npos) {
                const size_t at = reply.find("Content-Length:");
                length =
                    at != std::string::npos && at < headEnd ? std::strtoul(reply.c_str() + at + 15, nullptr, 10) : 0;
            }
            if (headEnd != std::string::npos && reply.size() >= headEnd + 4 + length)
                break;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (reply.rfind("HTTP/1.1 200", 0) != 0)
            fail("port " + std::to_string(_port) + " answered " + reply.substr(0, reply.find('\r')));
        if (reply.find("Connection: close") < headEnd)
            disconnect();
        return ms;
    }

private:
    void connectNow() {
        _fd = connectLoopback(_port);
        const int on = 1;
        setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    void disconnect() {
        if (_fd >= 0)
            close(_fd);
        _fd = -1;
    }

    int _port;
    int _fd = -1;
};

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        fail("no free port");
    close(fd);
    return ntohs(address.sin_port);
}

struct Idle {
    std::vector<double> cpuPercent;
    std::vector<double> wakeUps;
};

struct World {
    Child client, bare, anchor;
    Backend* backend = nullptr;
    std::vector<Child*> all() { return {&client, &bare, &anchor, &backend->process}; }
    void waitIdle(Clock::duration span) {
        if (!idleUntil(all(), Clock::now() + span))
            fail("a program ended by itself; the client's last lines:\n" + client.text);
    }
};

void drive(World& world, const std::string& command) {
    if (command.rfind("wait ", 0) == 0) {
        world.waitIdle(std::chrono::milliseconds(std::atoi(command.c_str() + 5)));
        return;
    }
    send(world.client, command);
    const std::string verb = command.substr(0, command.find(' '));
    const auto deadline = Clock::now() + kBackstop;
    while (Clock::now() < deadline) {
        const auto answer = waitForLine(world.client, "driver ", deadline);
        if (!answer)
            break;
        if (*answer == "ok " + verb)
            return;
        if (answer->rfind("failed " + verb, 0) == 0)
            fail("the client could not " + command + ": " + *answer);
    }
    fail("the client did not answer " + command + ":\n" + world.client.text);
}

Idle measureIdle(World& world, int rounds, int seconds) {
    Idle client, bare;
    for (int round = 0; round < rounds; ++round) {
        const ProcessSample a0 = sample(world.client.pid), b0 = sample(world.bare.pid);
        world.waitIdle(std::chrono::seconds(seconds));
        const ProcessSample a1 = sample(world.client.pid), b1 = sample(world.bare.pid);
        for (auto [from, to, into] : {std::tuple{&a0, &a1, &client}, std::tuple{&b0, &b1, &bare}}) {
            const ProcessUse use = useBetween(*from, *to);
            into->cpuPercent.push_back(100 * use.cpuSeconds / use.seconds);
            into->wakeUps.push_back(double(use.contextSwitches) / use.seconds);
        }
    }
    std::printf("  idle, %d x %d s   CPU %% of a core: client %s, bare window %s\n", rounds, seconds,
                text(spreadOf(client.cpuPercent), 2).c_str(), text(spreadOf(bare.cpuPercent), 2).c_str());
    std::printf("                    wake-ups/s:       client %s, bare window %s\n",
                text(spreadOf(client.wakeUps), 0).c_str(), text(spreadOf(bare.wakeUps), 0).c_str());
    return client;
}

void measurePosts(World& world, GamePoster& client, GamePoster& anchor, const std::vector<std::string>& posts,
                  int count) {
    std::vector<double> toClient, toAnchor, ratios;
    for (int i = 0; i < count; ++i) {
        const std::string& post = posts[size_t(i) % posts.size()];
        toClient.push_back(client.post(post));
        toAnchor.push_back(anchor.post(post));
        ratios.push_back(toAnchor.back() > 0 ? toClient.back() / toAnchor.back() : 0);
        // The game's pace: a post when something changed, not a flood.
        world.waitIdle(std::chrono::milliseconds(20));
    }
    std::printf("  game-state post -> reply, %d posts each, ms, min / median / max, p99:\n", count);
    std::printf("                    client %s, p99 %.2f\n", text(spreadOf(toClient), 2).c_str(),
                percentile(toClient, 0.99));
    std::printf("                    server alone %s, p99 %.2f\n", text(spreadOf(toAnchor), 2).c_str(),
                percentile(toAnchor, 0.99));
    std::printf("                    ratio per pair %s\n", text(spreadOf(ratios), 2).c_str());
}

void measurePagesVisited(World& world) {
    const auto lobbyResident = [&] {
        drive(world, "home");
        world.waitIdle(kSettle);
        return residentMb(world.client.pid);
    };
    std::vector<double> resident = {lobbyResident()};
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& page : kPages) {
            drive(world, "open " + page);
            world.waitIdle(std::chrono::milliseconds(1500));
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
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s <kestrova_app_driven> <bare_window> <dev_backend> <gsi_server_alone> "
                     "[rounds] [seconds] [posts] [only]\n",
                     argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 5;
    const int seconds = argc > 6 ? std::max(1, std::atoi(argv[6])) : 4;
    const int postCount = argc > 7 ? std::max(1, std::atoi(argv[7])) : 200;
    const std::string only = argc > 8 ? argv[8] : "";
    const std::string loadBefore = loadText();

    Display display = startDisplay(true);
    Backend backend = startBackend(fs::absolute(argv[3]).string());
    const std::string scratch = makeTempDir(fs::temp_directory_path().string(), "kestrova-bench.XXXXXX");
    const std::string runtime = makeTempDir(runtimeParent(), "kestrova-bench-runtime.XXXXXX");
    Session session = startSession(scratch + "/keyring");
    storeReturningPlayer(backend, scratch);

    World world;
    world.backend = &backend;
    Environment env = clientEnvironment(backend, display.name, scratch, runtime, scratch + "/cache");
    env.emplace_back("KESTROVA_REPORT_NAVIGATION", "1");
    env.emplace_back("DBUS_SESSION_BUS_ADDRESS", session.address);
    env.emplace_back("XDG_DATA_HOME", session.dataHome);
    world.client = spawn({fs::absolute(argv[1]).string()}, env, true, true);
    if (!waitForLine(world.client, "driver ready", Clock::now() + kBackstop))
        fail("the client did not start:\n" + world.client.text);
    world.bare = spawn({fs::absolute(argv[2]).string()}, {{"DISPLAY", display.name}, {"QT_QPA_PLATFORM", "xcb"}});
    if (!waitForLine(world.bare, "first-frame", Clock::now() + kBackstop))
        fail("the bare window did not show");
    const std::string token = "6c1e4b1a-8d52-4a3f-9b0e-2f7d5c9a1e34";
    world.anchor = spawn({fs::absolute(argv[4]).string(), token}, {});
    const auto anchorPort = waitForLine(world.anchor, "listening ", Clock::now() + kBackstop);
    if (!anchorPort)
        fail("the game-state server alone did not start: " + world.anchor.text);
    const int clientPort = freePort();
    drive(world, "gsi " + std::to_string(clientPort) + " " + token);
    GamePoster toClient(clientPort), toAnchor(std::atoi(anchorPort->c_str()));
    const std::vector<std::string> posts = gamePosts(token);

    const bool visitOnly = only == kPagesVisited;
    std::printf(
        "Xvfb with a tray; %d rounds of %d s per page, client and bare window over the same seconds; "
        "min / median / max\n",
        rounds, seconds);
    for (const Scenario& scenario : kScenarios) {
        if (visitOnly || !std::string_view(scenario.name).starts_with(only))
            continue;
        for (const std::string& command : scenario.commands)
            drive(world, command);
        world.waitIdle(kSettle);
        std::printf("%s (machine load %s)\n", scenario.name, loadText().c_str());
        std::fflush(stdout);
        measureIdle(world, rounds, seconds);
        measurePosts(world, toClient, toAnchor, posts, postCount);
        std::fflush(stdout);
    }
    drive(world, "show");
    if (only.empty() || visitOnly)
        measurePagesVisited(world);
    std::printf("machine load before %s, after %s\n", loadBefore.c_str(), loadText().c_str());

    stop(world.client);
    stop(world.bare);
    stop(world.anchor);
    stopSession(session);
    stop(backend.process);
    stopDisplay(display);
    fs::remove_all(scratch);
    fs::remove_all(runtime);
    return 0;
}
