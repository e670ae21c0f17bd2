// Start-up of the client against a bare Qt window, each run of one beside a run of the other, on a
// private Xvfb as a user would see them: the time from start to the first frame painted into a
// window on screen, and, read 2 s after that frame (so that work put off past the first frame
// counts), the CPU time spent so far, the resident memory and its peak. The client talks to the
// development back end with a fresh profile, once as a new player (no keyring: the sign-in page)
// and once as a returning one (signed in, with a keyring: the lobby). Before the measured runs the
// programs' own files leave the file cache and are read back from disk, as an installed program's.
// Usage: bench_startup <kestrova_app> <bare_window> <dev_backend> [runs]
// With KESTROVA_BENCH_SMAPS=<folder>, each program's memory map at +2 s is written there (bare.smaps,
// new.smaps, returning.smaps: the last run of each).
// With KESTROVA_BENCH_WRAP_RETURNING="<command> <arguments>", the returning player's client runs
// inside that command (a heap profiler, say); its figures are then the command's, not the client's.

#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace bench;

namespace {

constexpr auto kSettle = std::chrono::seconds(2);

struct Sample {
    double firstFrameMs = 0;
    double cpuSeconds = 0;
    double residentMb = 0;
    double peakMb = 0;
    std::string page;  // the client's last address
    std::set<std::string> ownFiles;  // the files of the project's own it had mapped
};

struct Setting {
    std::string display;
    std::string cacheHome;  // shared by the runs, as a machine's caches are (GStreamer registry, fonts)
    const Backend* backend = nullptr;
    const Session* session = nullptr;  // a returning player's keyring; none for a new player
};

// A file of the project's own build, not of the system (its libraries, caches, shared memory).
bool isOwnFile(const std::string& path) {
    for (const char* system : {"/usr/", "/lib", "/var/", "/dev/", "/memfd:", "/SYSV", "/etc/"})
        if (path.rfind(system, 0) == 0)
            return false;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

Sample runOnce(const std::string& program, const char* role, const Setting& setting) {
    namespace fs = std::filesystem;
    const std::string profile = makeTempDir(fs::temp_directory_path().string(), "kestrova-bench-profile.XXXXXX");
    const std::string runtime = makeTempDir(runtimeParent(), "kestrova-bench-runtime.XXXXXX");
    Environment env = clientEnvironment(*setting.backend, setting.display, profile, runtime, setting.cacheHome);
    env.emplace_back("KESTROVA_REPORT_FIRST_FRAME", "1");
    env.emplace_back("KESTROVA_REPORT_NAVIGATION", "1");
    if (setting.session != nullptr) {
        storeReturningPlayer(*setting.backend, profile);
        env.emplace_back("DBUS_SESSION_BUS_ADDRESS", setting.session->address);
        env.emplace_back("XDG_DATA_HOME", setting.session->dataHome);
    }
    std::vector<std::string> command;
    if (const char* wrap = std::getenv("KESTROVA_BENCH_WRAP_RETURNING"); wrap != nullptr && setting.session != nullptr) {
        std::istringstream words(wrap);
        for (std::string word; words >> word;)
            command.push_back(word);
    }
    command.push_back(program);
    const auto start = Clock::now();
    Child child = spawn(command, env);
    Sample sample;
    if (!waitForLine(child, "first-frame ", start + kBackstop))
        fail(program + " showed no window:\n" + child.text);
    const auto shown = Clock::now();
    sample.firstFrameMs = std::chrono::duration<double, std::milli>(shown - start).count();
    if (!idleUntil({&child}, shown + kSettle))
        fail(program + " ended by itself:\n" + child.text);
    sample.cpuSeconds = cpuSecondsOf(child.pid);
    sample.residentMb = residentMb(child.pid);
    sample.peakMb = peakMb(child.pid);
    // Where the memory lies, for a profile: the last run of each leaves its map in the folder.
    if (const char* folder = std::getenv("KESTROVA_BENCH_SMAPS")) {
        std::ifstream map("/proc/" + std::to_string(child.pid) + "/smaps");
        std::ofstream(std::string(folder) + "/" + role + ".smaps") << map.rdbuf();
    }
    std::ifstream maps("/proc/" + std::to_string(child.pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const size_t path = line.find('/');
        if (path != std::string::npos && isOwnFile(line.substr(path)))
            sample.ownFiles.insert(line.substr(path));
    }
    for (size_t at = 0; (at = child.text.find("navigation ", at)) != std::string::npos; at += 11) {
        if (at == 0 || child.text[at - 1] == '\n')
            sample.page = child.text.substr(at + 11, child.text.find('\n', at) - at - 11);
    }
    stop(child);
    fs::remove_all(profile);
    fs::remove_all(runtime);
    return sample;
}

using Field = double Sample::*;
struct Column {
    const char* title;
    Field field;
    int decimals;
};
const Column kColumns[] = {{"first frame ms", &Sample::firstFrameMs, 0},
                           {"CPU s at +2 s", &Sample::cpuSeconds, 2},
                           {"RSS MB at +2 s", &Sample::residentMb, 1},
                           {"peak MB at +2 s", &Sample::peakMb, 1}};

void printRow(const char* label, const std::vector<Sample>& samples) {
    std::printf("%-26s", label);
    for (const Column& column : kColumns) {
        std::vector<double> values;
        for (const Sample& sample : samples)
            values.push_back(sample.*column.field);
        std::printf(" %22s", text(spreadOf(values), column.decimals).c_str());
    }
    std::printf("\n");
}

constexpr double kGoalFirstFrameRatio = 1.3;
constexpr double kGoalMemoryOverMb = 35;

// Per pair of runs: the client's figure over (or minus) the bare window's of the same round; then
// the goals, on the medians of the pairs.
void printComparison(const std::vector<Sample>& client, const std::vector<Sample>& bare) {
    std::vector<double> frameRatios, residentOver, peakOver;
    for (size_t i = 0; i < client.size(); ++i) {
        frameRatios.push_back(bare[i].firstFrameMs > 0 ? client[i].firstFrameMs / bare[i].firstFrameMs : 0);
        residentOver.push_back(client[i].residentMb - bare[i].residentMb);
        peakOver.push_back(client[i].peakMb - bare[i].peakMb);
    }
    for (const bool ratio : {true, false}) {
        std::printf("%-26s", ratio ? "  ratio, per pair" : "  difference, per pair");
        for (const Column& column : kColumns) {
            std::vector<double> values;
            for (size_t i = 0; i < client.size(); ++i) {
                const double a = client[i].*column.field, b = bare[i].*column.field;
                values.push_back(ratio ? (b > 0 ? a / b : 0) : a - b);
            }
            std::printf(" %22s", text(spreadOf(values), ratio ? 2 : column.decimals).c_str());
        }
        std::printf("\n");
    }
    const double frameRatio = spreadOf(frameRatios).median;
    const double over = spreadOf(residentOver).median;
    const double peak = spreadOf(peakOver).median;
    std::printf("  goals: first frame <= %.1fx the bare window: %s (median %.2fx); RSS and peak <= +%.0f MB over "
                "it: %s (medians %+.1f and %+.1f MB)\n",
                kGoalFirstFrameRatio, frameRatio <= kGoalFirstFrameRatio ? "met" : "NOT MET", frameRatio,
                kGoalMemoryOverMb, over <= kGoalMemoryOverMb && peak <= kGoalMemoryOverMb ? "met" : "NOT MET", over,
                peak);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <kestrova_app> <bare_window> <dev_backend> [runs]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string app = fs::absolute(argv[1]).string();
    const std::string bare = fs::absolute(argv[2]).string();
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;
    const std::string loadBefore = loadText();

    Display display = startDisplay(false);
    Backend backend = startBackend(fs::absolute(argv[3]).string());
    const std::string scratch = makeTempDir(fs::temp_directory_path().string(), "kestrova-bench.XXXXXX");
    const std::string cacheHome = scratch + "/cache";
    Session session = startSession(scratch + "/keyring");
    const Setting newPlayer{display.name, cacheHome, &backend, nullptr};
    const Setting returning{display.name, cacheHome, &backend, &session};

    // The first start of each fills the shared caches (GStreamer registry, fonts). The programs' own
    // files then leave the file cache and are read back by a second start, as an installed program's
    // are: how a file came into the cache moves its resident pages (a library just written by the
    // linker stayed 1.5 MB more resident than a copy of it).
    std::set<std::string> ownFiles;
    for (const Sample& sample :
         {runOnce(app, "new", newPlayer), runOnce(app, "returning", returning), runOnce(bare, "bare", newPlayer)})
        ownFiles.insert(sample.ownFiles.begin(), sample.ownFiles.end());
    for (const std::string& file : ownFiles) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
    runOnce(app, "new", newPlayer);
    runOnce(app, "returning", returning);
    runOnce(bare, "bare", newPlayer);
    discardOutput(backend.process);
    std::vector<Sample> bareSamples, newSamples, returningSamples;
    for (int i = 0; i < runs; ++i) {
        bareSamples.push_back(runOnce(bare, "bare", newPlayer));
        newSamples.push_back(runOnce(app, "new", newPlayer));
        returningSamples.push_back(runOnce(app, "returning", returning));
        discardOutput(backend.process);  // its request log
    }
    stopSession(session);
    stop(backend.process);
    stopDisplay(display);
    fs::remove_all(scratch);

    std::printf("Xvfb, %d runs of each, interleaved; min / median / max; machine load before %s, after %s\n", runs,
                loadBefore.c_str(), loadText().c_str());
    std::printf("the new player's client showed %s, the returning player's %s\n", newSamples.back().page.c_str(),
                returningSamples.back().page.c_str());
    std::printf("%-26s", "program");
    for (const Column& column : kColumns)
        std::printf(" %22s", column.title);
    std::printf("\n");
    printRow("bare Qt window", bareSamples);
    printRow("client, new player", newSamples);
    printComparison(newSamples, bareSamples);
    printRow("client, returning player", returningSamples);
    printComparison(returningSamples, bareSamples);
    return 0;
}
