// The CR table on the program as shipped: see bench_hostile.cpp.
#include "hostile/shipped_markdown.h"

#include "core/json.h"
#include "driven_client.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The longest the shipped program's window thread was held while `command` ran and for `span`
// after it: each driver command is answered by that thread, so no round trip is shorter than the
// hold it met. And what the program's resident memory grew by over that time.
struct Hold {
    double longestMs = 0;
    double grownMb = 0;
};
Hold holdOf(::bench::DrivenClient& client, const std::string& command, std::chrono::milliseconds span) {
    using ::bench::Clock;
    const double before = ::bench::residentMb(client.pid());
    Hold hold;
    const auto roundTrip = [&](const std::string& sent) {
        const Clock::time_point start = Clock::now();
        client.drive(sent);
        hold.longestMs = std::max(hold.longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    roundTrip(command);
    for (const Clock::time_point end = Clock::now() + span; Clock::now() < end;)
        roundTrip("page");
    hold.grownMb = ::bench::residentMb(client.pid()) - before;
    return hold;
}

}  // namespace

void crTableRows(int rounds) {
    // Six lines of 3000 rows each, every row ended by CR alone (36 KB).
    std::string table = "| coluna |\n|---|\n";
    for (int line = 0; line < 6; ++line) {
        for (int row = 0; row < 3000; ++row)
            table += "x\r";
        if (line < 5)
            table += '\n';
    }
    std::string plain;
    for (int paragraph = 0; paragraph < 300; ++paragraph)
        plain += "Uma resposta comum, de uma linha curta.\n\n";
    const kestrova::Json faq = kestrova::Json::array({{{"id", 1}, {"question", "Uma pergunta comum"}, {"answer", plain}},
                                  {{"id", 2}, {"question", "Uma tabela em linhas"}, {"answer", table}}});
    QTemporaryDir folder;
    const std::string data = (folder.path() + QStringLiteral("/faq.json")).toStdString();
    ::bench::writeFile(data, kestrova::Json({{"GET /api/v1/faq/", faq}}).dump());
    ::bench::DrivenClient client(20, {"--data", data});
    client.drive("open /dashboard/faq");
    client.drive("wait 30 Uma tabela em linhas");
    client.drive("pause 1000");
    std::vector<double> plainMs, tableMs, plainMb, tableMb;
    for (int round = 0; round < rounds; ++round) {
        const Hold table = holdOf(client, "click Uma tabela em linhas", std::chrono::milliseconds(2000));
        tableMs.push_back(table.longestMs);
        tableMb.push_back(table.grownMb);
        // Measured on the table the player sees.
        client.drive("wait 120 coluna");
        const Hold plain = holdOf(client, "click Uma pergunta comum", std::chrono::milliseconds(2000));
        plainMs.push_back(plain.longestMs);
        plainMb.push_back(plain.grownMb);
        client.drive("wait 120 Uma resposta comum");
    }
    std::printf("CR table: the shipped program's FAQ, %d rounds (machine load %s)\n", rounds, ::bench::loadText().c_str());
    kestrova::bench::printSpread("a plain answer (anchor): longest hold", kestrova::bench::spreadOf(plainMs), "ms");
    kestrova::bench::printSpread("six lines of 3000 rows ended by CR: longest hold", kestrova::bench::spreadOf(tableMs), "ms");
    kestrova::bench::printSpread("a plain answer (anchor): resident grown", kestrova::bench::spreadOf(plainMb), "MB");
    kestrova::bench::printSpread("six lines of 3000 rows ended by CR: resident grown", kestrova::bench::spreadOf(tableMb), "MB");
    const double held = kestrova::bench::spreadOf(tableMs).max;
    const double grown = kestrova::bench::spreadOf(tableMb).max;
    std::printf("goal: the window's thread held under 100 ms and less than 64 MB grown: %s (%.0f ms, %.1f MB)\n",
                held < 100 && grown < 64 ? "met" : "NOT MET", held, grown);
}

