#pragma once

// What the benchmarks that run whole programs share: child processes with their output on a pipe,
// a private X display with a tray, a private D-Bus session with a keyring, the development back
// end, what /proc tells about a process, and the figures they print.

#include "bench_pairs.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
constexpr auto kBackstop = std::chrono::seconds(60);

[[noreturn]] void fail(const std::string& message);

using Environment = std::vector<std::pair<std::string, std::string>>;

struct Child {
    pid_t pid = -1;
    int output = -1;  // its standard output and error, or -1
    int input = -1;   // its standard input, when asked for, or -1
    std::string text;
};

// Starts a program with its output on a pipe (or nowhere) and, when asked, its input on another;
// it ends with this benchmark if the benchmark dies.
Child spawn(const std::vector<std::string>& command, const Environment& env, bool keepOutput = true,
            bool withInput = false);
// Takes what the child has printed so far, without waiting.
void discardOutput(Child& child);
// Reads what the child printed until `deadline`; false when its output has closed.
bool drain(Child& child, Clock::time_point deadline);
// Waits for a line that starts with `prefix`, past what earlier waits took; returns the rest of it.
std::optional<std::string> waitForLine(Child& child, const std::string& prefix, Clock::time_point deadline);
// Keeps reading the children's output until `deadline`, so that none blocks on a full pipe (only
// their last lines are kept); false as soon as one has ended.
bool idleUntil(const std::vector<Child*>& children, Clock::time_point deadline);
void send(Child& child, const std::string& line);
void stop(Child& child);

std::string makeTempDir(const std::string& parent, const char* pattern);
// A memory file system, as a desktop session's runtime folder is.
std::string runtimeParent();
void writeFile(const std::string& path, const std::string& text);

struct Display {
    Child server;
    Child tray;
    std::string name;
};
// A private Xvfb; with `tray`, a tray on it as a desktop has.
Display startDisplay(bool tray);
void stopDisplay(Display& display);

struct Session {
    Child bus;
    Child keyring;
    std::string address;
    std::string dataHome;
    std::string keyringControl;  // the keyring's own runtime folder
};
// A private D-Bus session with an unlocked throw-away keyring in `dataHome`.
Session startSession(const std::string& dataHome);
void stopSession(Session& session);

struct Backend {
    Child process;
    std::string baseUrl;  // without "/api/v1"
    std::string webSocketUrl;
    std::string pushUrl;
    std::string demoEmail;
    std::string demoPassword;
};
// `extra`: more of its options ("--bot-game-seconds", "20").
Backend startBackend(const std::string& program, const std::vector<std::string>& extra = {});
// What the client needs to reach `backend` (and nothing of this machine's own session).
Environment clientEnvironment(const Backend& backend, const std::string& display, const std::string& profile,
                              const std::string& runtime, const std::string& cacheHome);

// Signs the development back end's demo player in, as the sign-in page does, and stores what a
// returning player's profile holds in `profile`'s preferences: the account, the token (moved into
// the keyring at the first read), the tour seen and a game chosen.
void storeReturningPlayer(const Backend& backend, const std::string& profile);

// One HTTP/1.1 exchange on loopback; gives the reply's body, or fails.
std::string httpRequest(int port, const std::string& method, const std::string& path, const std::string& body,
                        const std::string& headers = {});
int portOf(const std::string& url);
// A socket connected to `port` on the loopback address; fails the bench where nothing listens.
int connectLoopback(int port);

// What /proc tells about a running process, thread by thread.
struct ProcessSample {
    struct Thread {
        double cpuSeconds = 0;          // on a CPU
        long long contextSwitches = 0;  // voluntary and involuntary
    };
    Clock::time_point at;
    std::map<long, Thread> threads;  // by thread id
};
ProcessSample sample(pid_t pid);
// What the process did between two samples, every thread together: a thread that ended between them
// counts nothing (its figures went with it; a pooled thread ends after a long idle time), one that
// started counts whole.
struct ProcessUse {
    double seconds = 0;  // between the samples
    double cpuSeconds = 0;
    long long contextSwitches = 0;
};
ProcessUse useBetween(const ProcessSample& from, const ProcessSample& to);
double residentMb(pid_t pid);    // VmRSS
double peakMb(pid_t pid);        // VmHWM
double cpuSecondsOf(pid_t pid);  // user and system time of the whole process
// How many cores this process may run on (its affinity, as taskset sets it), and its children with it.
int coresRunOn();
// The machine's load averages over 1, 5 and 15 minutes, as text, with the cores the bench runs on.
std::string loadText();

using kestrova::bench::percentile;
using kestrova::bench::Spread;
using kestrova::bench::spreadOf;
// "min / median / max" with the given decimals.
std::string text(const Spread& spread, int decimals = 1);

}  // namespace bench
