// Start to first painted frame and peak memory of the client against a bare Qt window, both
// measured in this run. Usage: bench_startup <kestrova_app> <bare_window> [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double peakMb = 0;
};

Sample runOnce(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("KESTROVA_REPORT_FIRST_FRAME", "1", 1);
        setenv("KESTROVA_EXIT_AFTER_FIRST_FRAME", "1", 1);
        if (getenv("QT_QPA_PLATFORM") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // A client of its own: its own one-instance channel and folders, whatever else runs.
        setenv("KESTROVA_INSTANCE_NAME", "kestrova-bench", 1);
        setenv("XDG_CONFIG_HOME", "/tmp/kestrova-bench/config", 1);
        setenv("XDG_DATA_HOME", "/tmp/kestrova-bench/data", 1);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not exit cleanly\n", program);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss / 1024.0};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <kestrova_app> <bare_window> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    std::vector<double> appMs, appMb, bareMs, bareMb;
    runOnce(argv[1]);  // warm the file cache for both
    runOnce(argv[2]);
    for (int i = 0; i < runs; ++i) {
        const Sample app = runOnce(argv[1]);
        const Sample bare = runOnce(argv[2]);
        appMs.push_back(app.ms);
        appMb.push_back(app.peakMb);
        bareMs.push_back(bare.ms);
        bareMb.push_back(bare.peakMb);
    }
    std::printf("%-22s %14s %14s\n", "program", "first frame ms", "peak MB");
    std::printf("%-22s %14.1f %14.1f\n", "bare Qt window", median(bareMs), median(bareMb));
    std::printf("%-22s %14.1f %14.1f\n", "kestrova_app", median(appMs), median(appMb));
    std::printf("%-22s %14.2f %14.2f\n", "ratio", median(appMs) / median(bareMs), median(appMb) / median(bareMb));
    return 0;
}
