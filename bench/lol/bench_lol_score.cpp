// The League of Legends poll's work per read, against parsing the same bytes alone: a recorded
// late-game live-client document (tests/fixtures/lol) read by the client's JSON reader, decoded
// into LOLGameData and scored, beside the fastest plain parse of it (nlohmann::json, no key order
// kept), in pairs taken in turns; each pair compares the medians of a few hundred runs of each.
// Prints both times and the ratio of each pair (client / parse), min/median/max.
//
// Usage: bench_lol_score [document.json] [runs per side] [pairs]   (the GameEnd capture, 200, 15)
#include "bench_pairs.h"
#include "game/calculator.h"
#include "core/json.h"
#include "models/lol_game_data.h"

#include <QCoreApplication>
#include <QFile>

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
    return kestrova::bench::spreadOf(times).median;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QStringLiteral(KESTROVA_SOURCE_DIR "/tests/fixtures/lol/go-league-demo-gameend-lose.json");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    const int pairs = argc > 3 ? std::max(1, atoi(argv[3])) : 15;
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
    const QByteArray utf8 = QByteArray::fromStdString(bytes);

    QString score;
    const auto decodeAndScore = [&] {
        const std::optional<kestrova::Json> json = kestrova::parseJson(utf8);
        const kestrova::Calculator calculator(kestrova::LOLGameData::fromJson(*json));
        score = calculator.score();
    };
    std::size_t keys = 0;
    const auto plainParse = [&] { keys += nlohmann::json::parse(bytes).size(); };
    const auto orderedParse = [&] { keys += kestrova::Json::parse(bytes).size(); };

    decodeAndScore();  // the price table is read once, before the timing
    plainParse();
    std::vector<double> clientTimes;
    std::vector<double> parseTimes;
    std::vector<double> orderedTimes;
    const std::vector<double> ratios = kestrova::bench::pairedRatios(
        pairs,
        [&] {
            parseTimes.push_back(medianMicroseconds(runs, plainParse));
            orderedTimes.push_back(medianMicroseconds(runs, orderedParse));
            return parseTimes.back();
        },
        [&] {
            clientTimes.push_back(medianMicroseconds(runs, decodeAndScore));
            return clientTimes.back();
        });
    std::printf("document: %s (%zu bytes), %d pairs of %d runs each, score %s; machine load %s\n", qPrintable(path),
                bytes.size(), pairs, runs, qPrintable(score), kestrova::bench::loadAverages().c_str());
    kestrova::bench::printSpread("read, decode and score (client), us", kestrova::bench::spreadOf(clientTimes), "");
    kestrova::bench::printSpread("plain parse (anchor), us", kestrova::bench::spreadOf(parseTimes), "");
    kestrova::bench::printSpread("parse keeping key order, us", kestrova::bench::spreadOf(orderedTimes), "");
    kestrova::bench::printSpread("ratio client / plain parse (per pair)", kestrova::bench::spreadOf(ratios), "x");
    return keys > 0 ? 0 : 1;
}
