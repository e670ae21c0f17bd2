#pragma once

// The signed-in client in the state a player reaches, for the benches that measure the whole
// program: the program as shipped with the driver on its standard input (bench/driver), on a private
// Xvfb with a tray, its own D-Bus session and keyring, against the development back end whose bot
// plays the battles, started on a returning player's profile (the lobby), logging as shipped to a
// pipe this bench reads. The programs it starts lie beside the bench (`siblingProgram`).

#include "bench_support.h"

#include <string>
#include <vector>

namespace bench {

// A program built beside this bench (bench/<name>), or of the build tree's tools (tools/<name>).
std::string siblingProgram(const std::string& name);
std::string toolProgram(const std::string& name);

// Where a game-state server listens and the token it wants.
struct GameStatePort {
    int port = 0;
    std::string token;
};

// What a run of the game-state poster (bench/gsi/gsi_poster) measured.
struct PostRun {
    long posts = 0;
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    std::vector<double> repliesMs;  // each post's, at a set pace
    double perSecond() const { return seconds > 0 ? double(posts) / seconds : 0; }
};

class DrivenClient {
public:
    // `botGameSeconds`: how long the bot's games last, from their start to their end;
    // `backendOptions`: more of the development back end's options (its `--data` replies).
    explicit DrivenClient(int botGameSeconds, const std::vector<std::string>& backendOptions = {});
    ~DrivenClient();
    DrivenClient(const DrivenClient&) = delete;
    DrivenClient& operator=(const DrivenClient&) = delete;

    // One driver command, once answered (the bench fails when it fails); gives the answer's rest.
    // "pause <ms>" only lets time pass.
    std::string drive(const std::string& command);
    // Lets `span` pass while reading every child's output; fails the bench when one has ended.
    void idle(Clock::duration span);
    // Another child whose output is read while idle, and whose end fails the bench.
    void watch(Child& child);
    void unwatch(Child& child);

    // From the lobby to the battle page with a Counter-Strike 2 game under way against the bot.
    void enterBattle();
    // The battle's own game-state server: the port and token of the profile's preferences.
    GameStatePort battleServer() const;
    // A game-state server made as a battle makes one, on a free port; it stays until the end.
    GameStatePort startGameStateServer();
    // The anchor beside it: the C server that answers 200 to what the game posts, started in
    // `process` and watched with the client.
    GameStatePort startAnchorServer(Child& process);
    // The floor under the battle page's cost per score (bench/gsi/qt_score_floor) on the client's
    // display, started in `process` and watched with the client.
    GameStatePort startQtFloor(Child& process);

    // The game's posts from another process (bench/gsi/gsi_poster): the real ~11 KB document made
    // the player's own, the kills rising from `firstKill`, one kept connection, the next post after
    // the reply; `perSecond` 0 posts flat out.
    PostRun post(const GameStatePort& to, double perSecond, double seconds, long firstKill);

    pid_t pid() const { return _client.pid; }
    pid_t displayPid() const { return _display.server.pid; }
    const std::string& displayName() const { return _display.name; }

private:
    // A program beside this one that prints "listening <port>" once it takes posts, watched with the
    // client; `what` names it when it does not start.
    GameStatePort startListener(Child& process, const std::string& program, const Environment& environment,
                                const std::string& what);

    Display _display;
    Backend _backend;
    Session _session;
    std::string _scratch;
    std::string _runtime;
    Child _client;
    std::vector<Child*> _watched;
};

// A free loopback port, for a server that must be told one.
int freePort();

}  // namespace bench
