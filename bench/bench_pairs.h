#pragma once

// What the benches share: runs of the client and of its anchor are taken in pairs, one after the
// other with the order swapped every round, so that a machine whose load changes moves both alike;
// each pair gives a ratio, and the ratios are shown as min/median/max.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kestrova::bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median, values.back()};
}

// The value at fraction `p` (0.99: the 99th percentile) of `values`.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

inline void printSpread(const char* what, const Spread& spread, const char* unit) {
    std::printf("  %-44s min %10.2f   median %10.2f   max %10.2f  %s\n", what, spread.min, spread.median, spread.max,
                unit);
}

// The machine's load averages over 1, 5 and 15 minutes: other work on the machine moves every figure.
inline std::string loadAverages() {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f / %.2f / %.2f", one, five, fifteen);
    return buffer;
}

// `anchor` and `client` each run once per round, in turns; gives each round's client / anchor.
template <typename Anchor, typename Client>
std::vector<double> pairedRatios(int rounds, Anchor&& anchor, Client&& client) {
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double a = 0;
        double c = 0;
        if (round % 2 == 0) {
            a = anchor();
            c = client();
        } else {
            c = client();
            a = anchor();
        }
        ratios.push_back(a > 0 ? c / a : 0);
    }
    return ratios;
}

}  // namespace kestrova::bench
