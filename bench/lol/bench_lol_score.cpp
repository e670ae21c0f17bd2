// The League of Legends poll's work per read, against the JSON parse alone measured in the same run
// on the same bytes: a late-game live-client document decoded and scored, median over many runs.
// Usage: bench_lol_score [document.json] [runs]
#include "core/calculator.h"
#include "core/json.h"
#include "models/lol_game_data.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double medianMicroseconds(int runs, F&& body) {
    std::vector<double> times;
    times.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QStringLiteral(KESTROVA_SOURCE_DIR "/tests/fixtures/lol/go-league-demo-gameend-lose.json");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 500;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_lol_score: cannot read %s\n", qPrintable(path));
        return 1;
    }
    std::optional<kestrova::Json> document = kestrova::parseJson(file.readAll());
    if (!document) {
        std::fprintf(stderr, "bench_lol_score: %s is no JSON\n", qPrintable(path));
        return 1;
    }
    // Recorded before the game named its players' ids: filled in as the game sends them now.
    for (kestrova::Json& player : (*document)["allPlayers"])
        if (!player.contains("riotIdGameName"))
            player["riotIdGameName"] = player.value("summonerName", std::string());
    const std::string bytes = document->dump();

    QString score;
    const auto decodeAndScore = [&] {
        const std::optional<kestrova::Json> json = kestrova::parseJson(QByteArray::fromStdString(bytes));
        const kestrova::Calculator calculator(kestrova::LOLGameData::fromJson(*json));
        score = calculator.score();
    };
    std::size_t keys = 0;
    const auto parseOnly = [&] { keys += kestrova::Json::parse(bytes).size(); };

    decodeAndScore();  // the price table is read once, before the timing
    parseOnly();
    const double parse = medianMicroseconds(runs, parseOnly);
    const double full = medianMicroseconds(runs, decodeAndScore);
    std::printf("document: %s (%zu bytes), %d runs, score %s\n", qPrintable(path), bytes.size(), runs,
                qPrintable(score));
    std::printf("parse only (nlohmann):       median %8.1f us\n", parse);
    std::printf("decode and score (client):   median %8.1f us  (%.2fx the parse)\n", full, full / parse);
    return keys > 0 ? 0 : 1;
}
