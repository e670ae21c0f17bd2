// Start-up of the client against a bare Qt window, both measured in this run on a private Xvfb as
// a user would see them: the time from start to the first frame painted into a window on screen,
// and the peak memory (VmHWM) at that frame and once settled, 2 s later. The client talks to the
// development back end and starts with a fresh profile and no keyring, so it shows the sign-in
// page as a new user sees it.
// Usage: bench_startup <kestrova_app> <bare_window> <dev_backend> [runs]

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kBackstop = std::chrono::seconds(60);

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    std::exit(1);
}

struct Child {
    pid_t pid = -1;
    int output = -1;  // its standard output and error
    std::string text;
};

// Starts a program with its output on a pipe (or nowhere); it ends with this benchmark if the
// benchmark dies.
Child spawn(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& env,
            bool keepOutput = true) {
    int pipeFds[2] = {-1, -1};
    if (keepOutput && pipe2(pipeFds, O_CLOEXEC) != 0)
        fail("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        const int target = keepOutput ? pipeFds[1] : open("/dev/null", O_WRONLY);
        dup2(target, STDOUT_FILENO);
        dup2(target, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (keepOutput)
        close(pipeFds[1]);
    return {pid, pipeFds[0], {}};
}

// Takes what the child has printed so far, without waiting.
void discardOutput(Child& child) {
    pollfd entry{child.output, POLLIN, 0};
    char buffer[4096];
    while (poll(&entry, 1, 0) > 0 && read(child.output, buffer, sizeof buffer) > 0) {
    }
}

// Reads what the child printed until `deadline`; false when its output has closed.
bool drain(Child& child, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return true;
        pollfd entry{child.output, POLLIN, 0};
        const int ready = poll(&entry, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return true;
        char buffer[4096];
        const ssize_t got = read(child.output, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        child.text.append(buffer, size_t(got));
        return true;
    }
}

// Waits for a line that starts with `prefix`; returns the rest of it.
std::optional<std::string> waitForLine(Child& child, const std::string& prefix, Clock::time_point deadline) {
    size_t searched = 0;
    while (Clock::now() < deadline) {
        for (size_t end; (end = child.text.find('\n', searched)) != std::string::npos; searched = end + 1) {
            if (child.text.compare(searched, prefix.size(), prefix) == 0)
                return child.text.substr(searched + prefix.size(), end - searched - prefix.size());
        }
        if (!drain(child, deadline))
            break;
    }
    return std::nullopt;
}

void stop(Child& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
    }
    if (child.output >= 0)
        close(child.output);
    child = Child{};
}

double peakMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    fail("no VmHWM for process " + std::to_string(pid));
}

std::string makeTempDir(const std::filesystem::path& parent, const char* pattern) {
    std::string path = (parent / pattern).string();
    if (mkdtemp(path.data()) == nullptr)
        fail("cannot make a temporary folder");
    return path;
}

struct Display {
    Child server;
    std::string name;
};

Display startXvfb() {
    int fds[2];
    if (pipe(fds) != 0)
        fail("pipe failed");
    Display display;
    display.server = spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, {}, false);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        fail("Xvfb did not start (is the package xvfb installed?)");
    display.name = ":" + number;
    return display;
}

struct Backend {
    Child process;
    std::string baseUrl;
    std::string webSocketUrl;
    std::string pushUrl;
};

Backend startBackend(const std::string& program) {
    Backend backend;
    backend.process = spawn({program, "--port", "0", "--ws-port", "0"}, {});
    // "dev back end: <base>/api/v1  real-time: <ws>  push: <push>"
    const auto line = waitForLine(backend.process, "dev back end: ", Clock::now() + kBackstop);
    if (!line)
        fail("the development back end did not start: " + backend.process.text);
    char api[256], ws[256], push[256];
    if (std::sscanf(line->c_str(), "%255s real-time: %255s push: %255s", api, ws, push) != 3)
        fail("unexpected line from the development back end: " + *line);
    backend.baseUrl = api;
    const std::string suffix = "/api/v1";
    if (backend.baseUrl.size() > suffix.size() && backend.baseUrl.ends_with(suffix))
        backend.baseUrl.resize(backend.baseUrl.size() - suffix.size());
    backend.webSocketUrl = ws;
    backend.pushUrl = push;
    return backend;
}

struct Sample {
    double viewableMs = 0;
    double viewablePeakMb = 0;
    double settledPeakMb = 0;
    std::string page;  // the client's last address
};

struct Setting {
    std::string display;
    std::string cacheHome;  // shared by the runs, as a machine's caches are (GStreamer registry, fonts)
    const Backend* backend = nullptr;
};

Sample runOnce(const std::string& program, const Setting& setting) {
    namespace fs = std::filesystem;
    const std::string profile = makeTempDir(fs::temp_directory_path(), "kestrova-bench-profile.XXXXXX");
    // A session's runtime folder is a memory file system (/run/user/<uid>); /dev/shm is one too.
    const std::string runtime =
        makeTempDir(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path(),
                    "kestrova-bench-runtime.XXXXXX");
    std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", setting.display},
        {"QT_QPA_PLATFORM", "xcb"},
        {"XDG_CONFIG_HOME", profile + "/config"},
        {"XDG_DATA_HOME", profile + "/data"},
        {"XDG_STATE_HOME", profile + "/state"},
        {"XDG_CACHE_HOME", setting.cacheHome},
        {"XDG_RUNTIME_DIR", runtime},
        // No keyring: a session bus that is not there.
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + profile + "/no-bus"},
        {"KESTROVA_INSTANCE_NAME", "kestrova-bench-" + std::to_string(getpid())},
        {"KESTROVA_API_URL", setting.backend->baseUrl},
        {"KESTROVA_WS_URL", setting.backend->webSocketUrl},
        {"KESTROVA_PUSH_URL", setting.backend->pushUrl},
        {"KESTROVA_ASSETS_URL", setting.backend->baseUrl + "/assets"},
        {"KESTROVA_REPORT_FIRST_FRAME", "1"},
        {"KESTROVA_REPORT_NAVIGATION", "1"},
    };
    const auto start = Clock::now();
    Child child = spawn({program}, env);
    Sample sample;
    if (!waitForLine(child, "first-frame ", start + kBackstop))
        fail(program + " showed no window:\n" + child.text);
    const auto viewable = Clock::now();
    sample.viewableMs = std::chrono::duration<double, std::milli>(viewable - start).count();
    sample.viewablePeakMb = peakMb(child.pid);
    while (Clock::now() < viewable + kSettle) {
        if (!drain(child, viewable + kSettle))
            fail(program + " ended by itself:\n" + child.text);
    }
    sample.settledPeakMb = peakMb(child.pid);
    if (waitpid(child.pid, nullptr, WNOHANG) != 0)
        fail(program + " ended by itself:\n" + child.text);
    for (size_t at = 0; (at = child.text.find("navigation ", at)) != std::string::npos; at += 11) {
        if (at == 0 || child.text[at - 1] == '\n')
            sample.page = child.text.substr(at + 11, child.text.find('\n', at) - at - 11);
    }
    stop(child);
    fs::remove_all(profile);
    fs::remove_all(runtime);
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Medians {
    double viewableMs, viewablePeakMb, settledPeakMb;
};

Medians medians(const std::vector<Sample>& samples) {
    std::vector<double> ms, viewable, settled;
    for (const Sample& sample : samples) {
        ms.push_back(sample.viewableMs);
        viewable.push_back(sample.viewablePeakMb);
        settled.push_back(sample.settledPeakMb);
    }
    return {median(ms), median(viewable), median(settled)};
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <kestrova_app> <bare_window> <dev_backend> [runs]\n", argv[0]);
        return 2;
    }
    const std::string app = std::filesystem::absolute(argv[1]).string();
    const std::string bare = std::filesystem::absolute(argv[2]).string();
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;

    Display display = startXvfb();
    Backend backend = startBackend(std::filesystem::absolute(argv[3]).string());
    const std::string cacheHome = makeTempDir(std::filesystem::temp_directory_path(), "kestrova-bench-cache.XXXXXX");
    const Setting setting{display.name, cacheHome, &backend};

    // The first start of each fills the file cache and the shared caches.
    runOnce(app, setting);
    runOnce(bare, setting);
    discardOutput(backend.process);
    std::vector<Sample> appSamples, bareSamples;
    for (int i = 0; i < runs; ++i) {
        appSamples.push_back(runOnce(app, setting));
        bareSamples.push_back(runOnce(bare, setting));
        discardOutput(backend.process);  // its request log
    }
    stop(backend.process);
    stop(display.server);
    std::filesystem::remove_all(cacheHome);

    const Medians a = medians(appSamples);
    const Medians b = medians(bareSamples);
    std::printf("Xvfb, %d runs each, medians; settled = %lld s after the window is viewable; the client showed %s\n",
                runs, static_cast<long long>(kSettle.count()), appSamples.back().page.c_str());
    std::printf("%-16s %12s %18s %17s\n", "program", "viewable ms", "peak MB viewable", "peak MB settled");
    std::printf("%-16s %12.1f %18.1f %17.1f\n", "bare Qt window", b.viewableMs, b.viewablePeakMb, b.settledPeakMb);
    std::printf("%-16s %12.1f %18.1f %17.1f\n", "kestrova_app", a.viewableMs, a.viewablePeakMb, a.settledPeakMb);
    std::printf("%-16s %12.2f %18.2f %17.2f\n", "ratio", a.viewableMs / b.viewableMs,
                a.viewablePeakMb / b.viewablePeakMb, a.settledPeakMb / b.settledPeakMb);
    std::printf("%-16s %12.1f %18.1f %17.1f\n", "difference", a.viewableMs - b.viewableMs,
                a.viewablePeakMb - b.viewablePeakMb, a.settledPeakMb - b.settledPeakMb);
    return 0;
}
