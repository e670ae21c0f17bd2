/*
 * Starts and drives the shipped client for the whole-program benches, and runs the game-state
 * poster and listener programs against it. The constructor brings up a display, the development
 * back end, a D-Bus session with a keyring, and scratch and runtime folders, then spawns the
 * client and waits until it shows the lobby. `drive` sends one command on the client's standard
 * input and waits for its "driver ok" or "driver failed" line. `idle` reads the output of every
 * child in `_watched`, so that no pipe fills up and an ended child fails the bench. `post`,
 * `startAnchorServer` and `startQtFloor` add more children, and these are read in the same way
 * while they run.
 */
#include "driven_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {

namespace fs = std::filesystem;

namespace {

// Resolves the running bench's own binary through /proc/self/exe and returns its folder, so
// programs are found beside the bench wherever the build tree lies.
std::string ownFolder() {
    return fs::canonical("/proc/self/exe").parent_path().string();
}

// The game document the poster sends: the ~11 KB capture with every player of the match.
const char* const kGameDocument = KESTROVA_SOURCE_DIR "/tests/fixtures/cs2/csgogsi-test-spectator-allplayers-semisynthetic.json";

// The Steam id the development back end's demo player has linked.
const char* const kPlayerSteamId = "11111111111111111";

}  // namespace

// Fails the bench with the path it looked for when the program is absent, so an unbuilt target is
// named plainly instead of failing later at spawn time.
std::string siblingProgram(const std::string& name) {
    const std::string path = ownFolder() + "/" + name;
    if (!fs::exists(path))
        fail(path + " is not built");
    return path;
}

// Looks one folder above the bench's own folder, then in tools/.
std::string toolProgram(const std::string& name) {
    const std::string path = (fs::path(ownFolder()).parent_path() / "tools" / name).string();
    if (!fs::exists(path))
        fail(path + " is not built");
    return path;
}

// Binds a loopback socket with port 0 (the value-initialised address), so the kernel picks a free
// port, and getsockname reads back which one. If socket itself fails, bind on -1 fails too and the
// bench fails.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        fail("no free port");
    // Closes the socket so that the port is unbound again when the server that is told this number
    // binds it.
    close(fd);
    return ntohs(address.sin_port);
}

// The order matters: the back end and the keyring session must exist and the returning player must
// be stored before the client starts. The client is only watched after it printed "driver ready",
// and the last step waits up to 60 s for the lobby's text.
DrivenClient::DrivenClient(int botGameSeconds, const std::vector<std::string>& backendOptions) {
    _display = startDisplay(true);
    std::vector<std::string> options = {"--bot-game-seconds", std::to_string(botGameSeconds)};
    options.insert(options.end(), backendOptions.begin(), backendOptions.end());
    _backend = startBackend(toolProgram("dev_backend"), options);
    _scratch = makeTempDir(fs::temp_directory_path().string(), "kestrova-bench.XXXXXX");
    _runtime = makeTempDir(runtimeParent(), "kestrova-bench-runtime.XXXXXX");
    _session = startSession(_scratch + "/keyring");
    // Runs before the client is spawned, so the client's first page is the lobby of a signed-in
    // player rather than the sign-in page.
    storeReturningPlayer(_backend, _scratch);
    Environment env = clientEnvironment(_backend, _display.name, _scratch, _runtime, _scratch + "/cache");
    env.emplace_back("DBUS_SESSION_BUS_ADDRESS", _session.address);
    env.emplace_back("XDG_DATA_HOME", _session.dataHome);
    _client = spawn({siblingProgram("kestrova_app_driven")}, env, true, true);
    if (!waitForLine(_client, "driver ready", Clock::now() + kBackstop))
        fail("the client did not start:\n" + _client.text);
    // From here on, idle() and drive() fail the bench when the client or the back end ends by
    // itself.
    _watched = {&_client, &_backend.process};
    drive("wait 60 COMPETIR");
}

// Stops the client before the session, back end and display it uses, and deletes the folders only
// once no process can still write to them.
DrivenClient::~DrivenClient() {
    stop(_client);
    stopSession(_session);
    stop(_backend.process);
    stopDisplay(_display);
    fs::remove_all(_scratch);
    fs::remove_all(_runtime);
}

void DrivenClient::watch(Child& child) {
    _watched.push_back(&child);
}

// Removes every entry for that child. A Child given to watch() must be unwatched before it goes,
// because only its address is kept.
void DrivenClient::unwatch(Child& child) {
    _watched.erase(std::remove(_watched.begin(), _watched.end(), &child), _watched.end());
}

// idleUntil reports false when a watched child has ended. Only the last 4000 characters of the
// client's output are shown: with 10000 characters read, the message starts at character 6000.
void DrivenClient::idle(Clock::duration span) {
    if (!idleUntil(_watched, Clock::now() + span))
        fail("a program ended by itself; the client's last lines:\n" +
             _client.text.substr(_client.text.size() > 4000 ? _client.text.size() - 4000 : 0));
}

std::string DrivenClient::drive(const std::string& command) {
    // "pause 250" becomes atoi("250") = 250 ms of idling, and nothing is sent to the client.
    if (command.rfind("pause ", 0) == 0) {
        idle(std::chrono::milliseconds(std::atoi(command.c_str() + 6)));
        return {};
    }
    send(_client, command);
    // The verb is the text before the first space, or the whole command when there is no space.
    const std::string verb = command.substr(0, command.find(' '));
    // A wait answers within its own seconds.
    const auto deadline =
        Clock::now() + kBackstop + (verb == "wait" ? std::chrono::seconds(std::atoi(command.c_str() + 5)) : Clock::duration());
    // Example: "wait 60 COMPETIR" gives atoi("60 COMPETIR") = 60, so the deadline is now +
    // kBackstop + 60 s. Any other verb gets kBackstop alone.
    while (Clock::now() < deadline) {
        // Reading the other children meanwhile keeps their pipes from filling.
        idle(std::chrono::milliseconds(1));
        // Each wait for a "driver " line lasts at most 200 ms, or until the deadline when that
        // comes sooner, so the loop goes back often to reading the other children.
        const auto answer = waitForLine(_client, "driver ", std::min(deadline, Clock::now() + std::chrono::milliseconds(200)));
        if (!answer)
            continue;
        // For the verb "click", an answer "ok click …" returns what follows the first 8 characters
        // ("ok " plus the verb).
        if (answer->rfind("ok " + verb, 0) == 0)
            return answer->substr(3 + verb.size());
        if (answer->rfind("failed " + verb, 0) == 0)
            fail("the client could not " + command + ": " + *answer);
    }
    // Reached only when no matching ok or failed line came before the deadline. Answers for other
    // verbs are passed over while waiting.
    fail("the client did not answer " + command);
}

// Each click or wait must be answered before the next one is sent. The steps that depend on the
// bot and the back end are given 120 s instead of 60.
void DrivenClient::enterBattle() {
    // The warnings before the queue, the match accepted (the bot confirms it too), the stake, the game.
    for (const char* command :
         {"click COMPETIR", "wait 60 REINICIE O SEU CS2", "click ENTENDI", "wait 60 Você deve iniciar a batalha",
          "click ENTENDI", "wait 60 ACEITAR", "click ACEITAR", "wait 120 DESEJA SUGERIR", "click ENVIAR",
          "wait 120 INICIE SUA PARTIDA", "click ENTENDI"})
        drive(command);
}

// Reads the preferences the client wrote under the scratch folder. Parsing with exceptions off
// turns a missing file or bad JSON into a discarded value, which is not an object and so fails the
// bench.
GameStatePort DrivenClient::battleServer() const {
    std::ifstream file(_scratch + "/config/kestrova/preferences.json");
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json preferences = nlohmann::json::parse(text.str(), nullptr, false);
    if (!preferences.is_object() || !preferences.value("gsi_saved_port", nlohmann::json()).is_number_integer() ||
        !preferences.value("gsi_saved_token", nlohmann::json()).is_string())
        fail("the profile holds no game-state port and token");
    return {preferences["gsi_saved_port"].get<int>(), preferences["gsi_saved_token"].get<std::string>()};
}

// The port is picked here and then handed to the client with a fixed token through its "gsi"
// command. drive() returns only once the client has answered ok.
GameStatePort DrivenClient::startGameStateServer() {
    GameStatePort server{freePort(), "6c1e4b1a-8d52-4a3f-9b0e-2f7d5c9a1e34"};
    drive("gsi " + std::to_string(server.port) + " " + server.token);
    return server;
}

// "%g" gives short text for both numbers: 0.5 becomes "0.5" and 30.0 becomes "30". The poster is
// read together with every watched child, and the deadline is kBackstop plus the run's own
// seconds.
PostRun DrivenClient::post(const GameStatePort& to, double perSecond, double seconds, long firstKill) {
    char pace[32], span[32];
    std::snprintf(pace, sizeof pace, "%g", perSecond);
    std::snprintf(span, sizeof span, "%g", seconds);
    Child poster = spawn({siblingProgram("gsi_poster"), std::to_string(to.port), to.token, kGameDocument, pace, span,
                          std::to_string(firstKill), kPlayerSteamId},
                         {});
    std::vector<Child*> all = _watched;
    all.push_back(&poster);
    const auto deadline = Clock::now() + kBackstop + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    PostRun run;
    for (;;) {
        // When any child has ended, the poster is drained until nothing more arrives, so that a
        // result it printed just before ending is not missed.
        const bool allRunning = idleUntil(all, Clock::now() + std::chrono::milliseconds(50));
        if (!allRunning)
            while (drain(poster, Clock::now() + std::chrono::milliseconds(200))) {
            }
        // A result counts only once its line has ended with a newline, so a half-read line is
        // never parsed.
        const size_t at = poster.text.find("result ");
        if (at != std::string::npos && poster.text.find('\n', at) != std::string::npos) {
            // Example: "result 300 30 1.2 4.5 9.8" gives 300 posts in 30 s, with p50 1.2 ms, p99
            // 4.5 ms and max 9.8 ms. Fewer than five fields fails the bench.
            if (std::sscanf(poster.text.c_str() + at, "result %ld %lf %lf %lf %lf", &run.posts, &run.seconds,
                            &run.p50Ms, &run.p99Ms, &run.maxMs) != 5)
                fail("unexpected line from the poster: " + poster.text);
            const size_t list = poster.text.find("replies");
            // The per-reply list is taken only from a "replies" line printed before the result.
            // Its numbers run to the end of that line, so "replies 1.1 1.3" gives {1.1, 1.3}.
            if (list != std::string::npos && list < at) {
                std::istringstream replies(poster.text.substr(list + 7, poster.text.find('\n', list) - list - 7));
                for (double ms; replies >> ms;)
                    run.repliesMs.push_back(ms);
            }
            break;
        }
        // No result yet, and either a child has ended or the run's deadline has passed: the
        // message shows the last 2000 characters of the client's output.
        if (!allRunning || Clock::now() > deadline)
            fail("the poster gave no result: " + poster.text + "\nthe client's last lines:\n" +
                 _client.text.substr(_client.text.size() > 2000 ? _client.text.size() - 2000 : 0));
    }
    // After the poster is stopped, one more short idle reads what the other children wrote during
    // the run and checks that they still run.
    stop(poster);
    idle(std::chrono::milliseconds(1));
    return run;
}

// Passes no extra environment to the listener.
GameStatePort DrivenClient::startAnchorServer(Child& process) {
    return startListener(process, "c_gsi_server", {}, "the C server");
}

// Runs the floor on the client's own display through xcb, so it paints under the same X server as
// the client.
GameStatePort DrivenClient::startQtFloor(Child& process) {
    return startListener(process, "qt_score_floor", {{"DISPLAY", _display.name}, {"QT_QPA_PLATFORM", "xcb"}},
                         "the Qt floor");
}

// The process is assigned into the caller's Child, which must stay alive while it is watched. The
// port is whatever atoi reads from the text after "listening ". These listeners take no token, so
// the token is a fixed word.
GameStatePort DrivenClient::startListener(Child& process, const std::string& program, const Environment& environment,
                                          const std::string& what) {
    process = spawn({siblingProgram(program)}, environment);
    const auto port = waitForLine(process, "listening ", Clock::now() + kBackstop);
    if (!port)
        fail(what + " did not start: " + process.text);
    watch(process);
    return GameStatePort{std::atoi(port->c_str()), "unused"};
}

}  // namespace bench
