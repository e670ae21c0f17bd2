/*
 * Starts the helper processes a whole-program benchmark needs, reads what they print, and turns
 * what /proc reports into figures. spawn puts each child's output on a pipe, and drain,
 * waitForLine and idleUntil read that pipe into the child's text. waitForLine keeps a per-pid read
 * offset, which idleUntil shifts when it trims text, so each wait looks only past lines that
 * earlier waits consumed. startDisplay, startSession and startBackend are built on spawn and
 * waitForLine, and their stop counterparts end each child through stop, which kills, reaps and
 * closes. httpRequest talks to the back end over loopback, and sample and useBetween read
 * per-thread CPU time and context switches.
 */
#include "bench_support.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sstream>

namespace bench {

// Every check in this file reports through here instead of returning an error, so callers never
// handle a failure themselves; the process exits with status 1.
void fail(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(1);
}

Child spawn(const std::vector<std::string>& command, const Environment& env, bool keepOutput, bool withInput) {
    int outFds[2] = {-1, -1};
    int inFds[2] = {-1, -1};
    // O_CLOEXEC keeps the raw pipe ends out of the executed program; dup2 below gives the child
    // copies without that flag, so only its standard streams survive exec.
    if (keepOutput && pipe2(outFds, O_CLOEXEC) != 0)
        fail("pipe failed");
    if (withInput && pipe2(inFds, O_CLOEXEC) != 0)
        fail("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        // The child gets SIGTERM when the thread that forked it dies, so helpers do not outlive a
        // crashed bench.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // These values are added to the inherited environment, replacing same-named ones, and only
        // in the child after fork.
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        // Standard output and error share one pipe, so the child's text interleaves both.
        const int target = keepOutput ? outFds[1] : open("/dev/null", O_WRONLY);
        dup2(target, STDOUT_FILENO);
        dup2(target, STDERR_FILENO);
        dup2(withInput ? inFds[0] : open("/dev/null", O_RDONLY), STDIN_FILENO);
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when exec fails, for example when the program is not installed; the parent
        // sees this only as the child ending or its output closing.
        _exit(127);
    }
    Child child;
    child.pid = pid;
    if (keepOutput) {
        // With the parent's write end closed, read returns 0 once the child and its own
        // descendants have closed the pipe, which drain reports as false.
        close(outFds[1]);
        child.output = outFds[0];
    }
    if (withInput) {
        // The parent keeps only the write end; closing it later gives the child end of input.
        close(inFds[0]);
        child.input = inFds[1];
    }
    return child;
}

void discardOutput(Child& child) {
    pollfd entry{child.output, POLLIN, 0};
    char buffer[4096];
    // A zero timeout makes this stop as soon as nothing is waiting, or when read returns 0 or an
    // error. The bytes are thrown away rather than appended to text.
    while (poll(&entry, 1, 0) > 0 && read(child.output, buffer, sizeof buffer) > 0) {
    }
}

// At most one read per call, so callers loop. Timeout and no data give true; false comes only from
// read returning 0 or an error.
bool drain(Child& child, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return true;
        pollfd entry{child.output, POLLIN, 0};
        const int ready = poll(&entry, 1, int(left));
        // An interrupted poll retries with the time left recomputed from the same deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        // Any other poll error is treated like a timeout.
        if (ready <= 0)
            return true;
        char buffer[16384];
        const ssize_t got = read(child.output, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        child.text.append(buffer, size_t(got));
        return true;
    }
}

namespace {
// How far earlier waits have read each child's output.
size_t& searchedOf(const Child& child) {
    // One read offset per pid, looked up linearly. A pid seen for the first time starts at offset
    // 0.
    static std::vector<std::pair<pid_t, size_t>> searched;
    for (auto& [pid, at] : searched)
        if (pid == child.pid)
            return at;
    return searched.emplace_back(child.pid, 0).second;
}
}  // namespace

std::optional<std::string> waitForLine(Child& child, const std::string& prefix, Clock::time_point deadline) {
    size_t& searched = searchedOf(child);
    while (Clock::now() < deadline) {
        // Every complete line is consumed, matching or not, so a later wait with another prefix
        // will not see lines skipped here. With text "a\nready 5\n", prefix "ready " and offset 0,
        // "a" is passed (offset 2), then "5" is returned and the offset becomes 10. A last line
        // without a newline waits for more output.
        for (size_t end; (end = child.text.find('\n', searched)) != std::string::npos;) {
            const size_t start = searched;
            searched = end + 1;
            // A line shorter than the prefix compares unequal.
            if (child.text.compare(start, prefix.size(), prefix) == 0)
                return child.text.substr(start + prefix.size(), end - start - prefix.size());
        }
        // Lines already buffered are searched before the loop gives up on closed output.
        if (!drain(child, deadline))
            break;
    }
    return std::nullopt;
}

// The entries keep the same order as children, so index i maps a poll result back to its child.
bool idleUntil(const std::vector<Child*>& children, Clock::time_point deadline) {
    std::vector<pollfd> entries;
    for (Child* child : children)
        entries.push_back({child->output, POLLIN, 0});
    for (;;) {
        for (Child* child : children)
            if (waitpid(child->pid, nullptr, WNOHANG) != 0)
                return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return true;
        const int ready = poll(entries.data(), entries.size(), int(left));
        // After EINTR, ready is -1, so the read loop below is skipped and the deadline is checked
        // again.
        if (ready < 0 && errno != EINTR)
            fail("poll failed");
        for (size_t i = 0; ready > 0 && i < entries.size(); ++i) {
            if (entries[i].revents == 0)
                continue;
            Child& child = *children[i];
            char buffer[16384];
            const ssize_t got = read(child.output, buffer, sizeof buffer);
            if (got <= 0) {
                entries[i].fd = -1;  // its output closed; whether it ended shows above
                continue;
            }
            child.text.append(buffer, size_t(got));
            // Past 1 MiB only the last 64 KiB are kept, and the wait offset is shifted to match.
            // With 1,100,000 bytes, cut is 1,034,464, so an offset of 1,050,000 becomes 15,536 and
            // an offset of 500,000 becomes 0. The kept text may start mid-line.
            if (child.text.size() > (1 << 20)) {
                const size_t cut = child.text.size() - (1 << 16);
                child.text.erase(0, cut);
                searchedOf(child) = searchedOf(child) > cut ? searchedOf(child) - cut : 0;
            }
        }
    }
}

void send(Child& child, const std::string& line) {
    const std::string whole = line + "\n";
    // One write call; a short write counts as failure.
    if (write(child.input, whole.data(), whole.size()) != ssize_t(whole.size()))
        fail("cannot write to process " + std::to_string(child.pid));
}

// Sends SIGTERM and then waits for the child to end. Resetting to a default Child makes a second
// call a no-op, and a child that was never started (pid -1) is skipped.
void stop(Child& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
    }
    if (child.output >= 0)
        close(child.output);
    if (child.input >= 0)
        close(child.input);
    child = Child{};
}

std::string makeTempDir(const std::string& parent, const char* pattern) {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must end with it.
    std::string path = (std::filesystem::path(parent) / pattern).string();
    if (mkdtemp(path.data()) == nullptr)
        fail("cannot make a temporary folder");
    return path;
}

std::string runtimeParent() {
    // Falls back to the standard temporary folder, which honours TMPDIR.
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
}

void writeFile(const std::string& path, const std::string& text) {
    // Missing parent folders are created, and earlier contents are replaced. The stream check
    // after writing catches both open and write failures.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file)
        fail("cannot write " + path);
}

Display startDisplay(bool tray) {
    // No O_CLOEXEC here, so Xvfb inherits fds[1] across exec; -displayfd makes it write the
    // display number there.
    int fds[2];
    if (pipe(fds) != 0)
        fail("pipe failed");
    Display display;
    display.server = spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, {}, false);
    // Once the parent's copy of the write end is closed, read sees end of file if Xvfb exits
    // without writing a number.
    close(fds[1]);
    std::string number;
    char c;
    // Reads one byte at a time up to the newline; an empty result means Xvfb wrote nothing.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        fail("Xvfb did not start (is the package xvfb installed?)");
    display.name = ":" + number;
    if (tray) {
        display.tray =
            spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"},
                  {{"DISPLAY", display.name}}, false);
        // It has no line to wait for; a desktop's tray is there long before any program starts.
        usleep(500 * 1000);
        // A tray still running after half a second counts as started.
        if (waitpid(display.tray.pid, nullptr, WNOHANG) != 0)
            fail("trayer did not start (is the package trayer installed?)");
    }
    return display;
}

void stopDisplay(Display& display) {
    stop(display.tray);
    stop(display.server);
}

Session startSession(const std::string& dataHome) {
    Session session;
    session.dataHome = dataHome;
    // --print-address=1 writes the bus address to standard output, which waitForLine finds by its
    // "unix:" prefix.
    session.bus = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, {});
    const auto address = waitForLine(session.bus, "unix:", Clock::now() + kBackstop);
    if (!address)
        fail("dbus-daemon did not start: " + session.bus.text);
    // waitForLine drops the prefix, so it is put back here.
    session.address = "unix:" + *address;
    // A control folder of its own: told of another session's keyring (a desktop's, a test run's),
    // the daemon would join that one silently instead of starting.
    const std::string control = session.keyringControl = makeTempDir(runtimeParent(), "kestrova-keyring.XXXXXX");
    // With --unlock the daemon reads the keyring password from standard input, hence the input
    // pipe.
    session.keyring = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                            {{"DBUS_SESSION_BUS_ADDRESS", session.address},
                             {"XDG_DATA_HOME", dataHome},
                             {"XDG_RUNTIME_DIR", control},
                             {"GNOME_KEYRING_CONTROL", control + "/keyring"}},
                            true, true);
    // The password of a keyring made for this run only.
    send(session.keyring, "kestrova-bench");
    // Closing the input ends the password.
    close(session.keyring.input);
    session.keyring.input = -1;
    // Ready once it serves secrets on the bus (it prints where its control socket is only when that is
    // not the runtime folder's usual place).
    for (const auto until = Clock::now() + std::chrono::seconds(30);;) {
        // Each attempt runs a fresh dbus-send that asks whether anything owns the secrets name on
        // this bus.
        Child ask = spawn({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                           "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"},
                          {{"DBUS_SESSION_BUS_ADDRESS", session.address}});
        // Each call gets a new five-second deadline, so this loop ends only once dbus-send's
        // output closes.
        while (drain(ask, Clock::now() + std::chrono::seconds(5))) {
        }
        // Reaping each attempt keeps dbus-send processes from piling up as zombies.
        waitpid(ask.pid, nullptr, 0);
        close(ask.output);
        if (ask.text.find("boolean true") != std::string::npos)
            break;
        // Gives up after 30 seconds, or as soon as the keyring daemon has ended.
        if (Clock::now() > until || waitpid(session.keyring.pid, nullptr, WNOHANG) != 0) {
            drain(session.keyring, Clock::now());
            fail("gnome-keyring-daemon did not start: " + session.keyring.text);
        }
        // Waits 100 ms between queries.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return session;
}

void stopSession(Session& session) {
    stop(session.keyring);
    stop(session.bus);
    // Runs after both daemons are stopped.
    std::filesystem::remove_all(session.keyringControl);
}

Backend startBackend(const std::string& program, const std::vector<std::string>& extra) {
    Backend backend;
    // Port 0 leaves the back end to choose its ports; the URLs it prints are read below.
    std::vector<std::string> command = {program, "--port", "0", "--ws-port", "0"};
    command.insert(command.end(), extra.begin(), extra.end());
    backend.process = spawn(command, {});
    // "dev back end: <base>/api/v1  real-time: <ws>  push: <push>"
    const auto line = waitForLine(backend.process, "dev back end: ", Clock::now() + kBackstop);
    if (!line)
        fail("the development back end did not start: " + backend.process.text);
    char api[256], ws[256], push[256];
    // Each %255s stops at whitespace, and the spaces in the format skip the gaps between fields;
    // each URL may be up to 255 characters.
    if (std::sscanf(line->c_str(), "%255s real-time: %255s push: %255s", api, ws, push) != 3)
        fail("unexpected line from the development back end: " + *line);
    backend.baseUrl = api;
    const std::string suffix = "/api/v1";
    if (backend.baseUrl.size() > suffix.size() && backend.baseUrl.ends_with(suffix))
        backend.baseUrl.resize(backend.baseUrl.size() - suffix.size());
    backend.webSocketUrl = ws;
    backend.pushUrl = push;
    // "demo account: <e-mail>  password: <password>"
    if (const auto demo = waitForLine(backend.process, "demo account: ", Clock::now() + kBackstop)) {
        char email[256], password[256];
        if (std::sscanf(demo->c_str(), "%255s password: %255s", email, password) == 2) {
            backend.demoEmail = email;
            backend.demoPassword = password;
        }
    }
    return backend;
}

Environment clientEnvironment(const Backend& backend, const std::string& display, const std::string& profile,
                              const std::string& runtime, const std::string& cacheHome) {
    // Each XDG folder is inside the profile or under the caller's own folders, and the instance
    // name carries the bench pid so that concurrent runs stay apart.
    return {
        {"DISPLAY", display},
        {"QT_QPA_PLATFORM", "xcb"},
        {"XDG_CONFIG_HOME", profile + "/config"},
        {"XDG_DATA_HOME", profile + "/data"},
        {"XDG_STATE_HOME", profile + "/state"},
        {"XDG_CACHE_HOME", cacheHome},
        {"XDG_RUNTIME_DIR", runtime},
        // No keyring unless the caller brings a session: a bus that is not there.
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + profile + "/no-bus"},
        {"KESTROVA_INSTANCE_NAME", "kestrova-bench-" + std::to_string(getpid())},
        {"KESTROVA_API_URL", backend.baseUrl},
        {"KESTROVA_WS_URL", backend.webSocketUrl},
        {"KESTROVA_PUSH_URL", backend.pushUrl},
        {"KESTROVA_ASSETS_URL", backend.baseUrl + "/assets"},
    };
}

void storeReturningPlayer(const Backend& backend, const std::string& profile) {
    const nlohmann::json credentials = {{"email", backend.demoEmail}, {"password", backend.demoPassword}};
    // ordered_json keeps the reply's key order in the stored account.
    nlohmann::ordered_json account = nlohmann::ordered_json::parse(
        httpRequest(portOf(backend.baseUrl), "POST", "/api/v1/accounts/login/", credentials.dump()));
    // A reply without a token gives an empty string and fails below.
    const std::string token = account.value("token", "");
    if (token.empty())
        fail("the demo player's sign-in gave no token");
    // The stored account copy keeps its token key but set to null; the token itself is stored on
    // its own.
    account["token"] = nullptr;
    const nlohmann::ordered_json preferences = {
        {"current_user", account.dump()},
        {"token", token},
        {"hasShownTour", true},
        {"currentGame", "COUNTER_STRIKE"},
    };
    writeFile(profile + "/config/kestrova/preferences.json", preferences.dump());
}

int portOf(const std::string& url) {
    const size_t colon = url.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
}

int connectLoopback(int port) {
    // The address is filled in even if socket failed, because the single check below covers both
    // failures.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fail("cannot connect to port " + std::to_string(port));
    return fd;
}

std::string httpRequest(int port, const std::string& method, const std::string& path, const std::string& body,
                        const std::string& headers) {
    const int fd = connectLoopback(port);
    // Connection: close asks the server to end the stream. Extra headers must each end in CRLF,
    // since the blank line follows them directly.
    const std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\n" + headers + "\r\n" + body;
    if (write(fd, request.data(), request.size()) != ssize_t(request.size()))
        fail("cannot send a request to port " + std::to_string(port));
    // To the end of the body its length declares: a server may keep the connection open.
    std::string reply;
    char buffer[16384];
    size_t bodyAt = std::string::npos;
    size_t length = 0;
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        reply.append(buffer, size_t(got));
        // The header end is searched for only once. Content-Length must appear before the body,
        // spelt exactly as written; 15 is its length with the colon, and strtoul skips the space
        // after it. With the header end found at 120, bodyAt is 124, and a length of 30 stops
        // reading at 154 bytes.
        if (bodyAt == std::string::npos && (bodyAt = reply.find("\r\n\r\n")) != std::string::npos) {
            bodyAt += 4;
            const size_t at = reply.find("Content-Length:");
            length = at != std::string::npos && at < bodyAt ? std::strtoul(reply.c_str() + at + 15, nullptr, 10) : 0;
        }
        // Without Content-Length the length stays 0, so reading stops as soon as the headers are
        // in and the body returned is empty.
        if (bodyAt != std::string::npos && reply.size() >= bodyAt + length)
            break;
    }
    close(fd);
    // rfind at position 0 is a prefix test, so only 2xx HTTP/1.1 statuses pass.
    if (reply.rfind("HTTP/1.1 2", 0) != 0 || bodyAt == std::string::npos)
        fail(method + " " + path + " failed: " + reply.substr(0, reply.find('\n')));
    // substr clamps to what arrived if the connection closed early.
    return reply.substr(bodyAt, length);
}

namespace {
// An empty task reads the process's status, otherwise that thread's. The returned value keeps its
// leading whitespace and any unit, as in "   1234 kB"; a missing file or field gives an empty
// string. The numeric parsers used on it skip the spaces and stop at the unit.
std::string statusField(pid_t pid, const char* name, const std::string& task = {}) {
    std::ifstream status("/proc/" + std::to_string(pid) + (task.empty() ? "" : "/task/" + task) + "/status");
    const std::string prefix = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return line.substr(prefix.size());
    return {};
}
}  // namespace

ProcessSample sample(pid_t pid) {
    ProcessSample result;
    result.at = Clock::now();
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    // The task folder disappears once the process is gone.
    if (folder == nullptr)
        fail("process " + std::to_string(pid) + " has gone");
    while (dirent* entry = readdir(folder)) {
        // Skips "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        // The first schedstat field is the thread's time on a CPU, in nanoseconds.
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        long long onCpuNs = 0;
        if (!(schedstat >> onCpuNs))
            continue;  // ended meanwhile
        // Threads are keyed by the numeric id that names their task folder.
        ProcessSample::Thread& thread = result.threads[std::atol(entry->d_name)];
        thread.cpuSeconds = double(onCpuNs) / 1e9;
        thread.contextSwitches = std::atoll(statusField(pid, "voluntary_ctxt_switches", entry->d_name).c_str()) +
                                 std::atoll(statusField(pid, "nonvoluntary_ctxt_switches", entry->d_name).c_str());
    }
    closedir(folder);
    return result;
}

ProcessUse useBetween(const ProcessSample& from, const ProcessSample& to) {
    ProcessUse use;
    use.seconds = std::chrono::duration<double>(to.at - from.at).count();
    for (const auto& [id, after] : to.threads) {
        const auto before = from.threads.find(id);
        // A thread missing from the earlier sample starts from zeros.
        const ProcessSample::Thread start = before != from.threads.end() ? before->second : ProcessSample::Thread();
        use.cpuSeconds += after.cpuSeconds - start.cpuSeconds;
        use.contextSwitches += after.contextSwitches - start.contextSwitches;
    }
    return use;
}

double residentMb(pid_t pid) {
    // VmRSS is in kB, so dividing by 1024 gives MiB; a missing field gives 0.
    return std::strtod(statusField(pid, "VmRSS").c_str(), nullptr) / 1024.0;
}

double peakMb(pid_t pid) {
    return std::strtod(statusField(pid, "VmHWM").c_str(), nullptr) / 1024.0;
}

double cpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; rest >> field; ++index)
        if (index == 14 || index == 15)
            ticks += std::atof(field.c_str());
    // utime and stime are in clock ticks, converted to seconds here.
    return ticks / double(sysconf(_SC_CLK_TCK));
}

int coresRunOn() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the affinity cannot be read, this falls back to the number of online CPUs.
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return int(sysconf(_SC_NPROCESSORS_ONLN));
    return std::max(1, CPU_COUNT(&set));
}

std::string loadText() {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.1f / %.1f / %.1f on %ld cores, the bench on %d of them", one, five,
                  fifteen, sysconf(_SC_NPROCESSORS_ONLN), coresRunOn());
    return buffer;
}

std::string text(const Spread& spread, int decimals) {
    char buffer[96];
    // %.*f takes each precision from the argument list; with decimals 1, values 2.345, 3 and 4.56
    // print as "2.3 / 3.0 / 4.6".
    std::snprintf(buffer, sizeof buffer, "%.*f / %.*f / %.*f", decimals, spread.min, decimals, spread.median, decimals,
                  spread.max);
    return buffer;
}

}  // namespace bench
