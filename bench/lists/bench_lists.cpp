// Long lists as the client shows them: the season ranking and the battle history with 10, 1,000
// and 10,000 rows, opened from inside the dashboard (the whole app signed in, resting on the FAQ,
// navigates to the page), each beside a QTableView over the same document read through the same
// repository, in a window of the same size, in the same run. Documents are made from the record
// shapes of tests/models/fixtures. This process is the back end (the development back end's demo
// data over real HTTP, the two lists replaced); every figure comes from a fresh client process on a
// private Xvfb, runs interleaved, logging as shipped (console lines in batches, to a file).
//
// For each: the time from opening the page to its first paint with the rows, the longest stall of
// the event loop from opening until half a second after that paint, and what the process grew by
// (resident memory after that half second, and its peak, over what it held before opening).
//
// Usage: bench_lists [repetitions]   (5 when not given)
//        bench_lists --one <ranking|ranking-table|history|history-table> <rows> <base address> <account file>

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "bench_support.h"
#include "core/log_sink.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/formatters.h"
#include "core/json.h"
#include "session/session_manager_service.h"
#include "fake_backend.h"
#include "models/api/account.h"
#include "repo/battle_pass_repo.h"
#include "repo/battle_repo.h"
#include "repo/ranking_repo.h"
#include "settings/global_settings.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/battle_history/battle_list_screen.h"
#include "ui/ranking/ranking_screen.h"
#include "wait.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace kestrova;

namespace {

// runAll rotates through these four kinds. A kind ending in "-table" is an anchor: runOne builds a
// bare QTableView for it, outside the dashboard, instead of navigating the app.
const QStringList kKinds{QStringLiteral("ranking"), QStringLiteral("ranking-table"), QStringLiteral("history"),
                         QStringLiteral("history-table")};
// Row counts per list. runAll builds each size's documents once, before any client starts, and the
// header prints the size of the 10,000-row documents.
const QList<int> kSizes{10, 1000, 10000};

// Reads tests/models/fixtures/<name>.json from the source tree and returns its "records" object. A
// missing fixture stops the program through qFatal, so neither the parent nor a child can run
// without the sources.
Json fixture(const char* name) {
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/models/fixtures/%1.json").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Fixture missing: %s", qPrintable(file.fileName()));
    return Json::parse(file.readAll().toStdString())["records"];
}

// --- the back end's documents ------------------------------------------------------------------

QByteArray seasonDocument(int rows) {
    // Each row is a copy of the fixture's RankingEntry. Row 0 is "demo"; row i has score 100000 -
    // i and position i + 1, so the rows come already ordered. For example, rows = 3 gives scores
    // 100000, 99999 and 99998 at positions 1, 2 and 3.
    const Json records = fixture("ranking");
    Json season = records["Season"];
    Json ranking = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json entry = records["RankingEntry"];
        entry["username"] = i == 0 ? std::string("demo") : "jogador_" + std::to_string(i);
        entry["score"] = 100000 - i;
        entry["position"] = i + 1;
        ranking.push_back(entry);
    }
    season["ranking"] = ranking;
    // The signed-in player's entry is the first row; with zero rows it is null.
    season["logged_user"] = ranking.empty() ? Json(nullptr) : ranking[0];
    return QByteArray::fromStdString(season.dump());
}

// Builds a single page holding all rows: count equals rows and next is null, so the client gets
// the whole history in one reply. Each battle is the fixture's, differing only in public_id and
// opponent.
QByteArray historyDocument(int rows) {
    const Json battle = fixture("battle")["Battle"];
    Json results = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json each = battle;
        each["public_id"] = "b-" + std::to_string(i);
        each["opponent_username"] = "rival_" + std::to_string(i);
        results.push_back(each);
    }
    return QByteArray::fromStdString(
        Json{{"count", rows}, {"next", nullptr}, {"previous", nullptr}, {"results", results}}.dump());
}

// --- one client --------------------------------------------------------------------------------

double residentMb() {
    // The second field of statm is resident pages, scaled by the page size. For example, 25600
    // pages of 4096 bytes give 100 MB. An unreadable file yields 0, which would skew the growth
    // figure.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// VmHWM is the resident high-water mark in kB. For example, "VmHWM:   204800 kB" gives 200 MB. The
// result is 0 when the line is absent.
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Waits in a nested event loop rather than sleeping, so timers, network replies and paints keep
// running during the wait.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The anchor's table: the same texts per column as the page's rows.
class TableOf : public QAbstractTableModel {
public:
    using Cells = std::function<QString(int row, int column)>;
    // Computes each cell on demand through the callback, so the model stores no texts. Its size is
    // fixed when it is built.
    TableOf(int rows, int columns, Cells cells) : _rows(rows), _columns(columns), _cells(std::move(cells)) {}
    // A flat table: any valid parent has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : _rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : _columns; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the display role is answered; every other role gets an empty QVariant, so the view
        // falls back to its defaults.
        return role == Qt::DisplayRole ? QVariant(_cells(index.row(), index.column())) : QVariant();
    }

private:
    int _rows;
    int _columns;
    Cells _cells;
};

QCoro::Task<> showRankingTable(AppServices& services, QVBoxLayout* into) {
    RankingRepository ranking(services.api, QPointer<QObject>(into->parentWidget()), true);
    BattlePassRepository passes(services.api, QPointer<QObject>(into->parentWidget()), true);
    // The season lives in a shared pointer captured by the cell callback, so the rows outlive this
    // coroutine. The battle pass is also awaited before the view exists, so its request falls
    // inside the timed span.
    auto season = std::make_shared<Season>(co_await ranking.getCurrentSeason());
    co_await passes.getCurrentBattlePass();
    const std::vector<RankingEntry>& rows = season->ranking().value();
    auto* view = new QTableView;
    view->setModel(new TableOf(int(rows.size()), 6, [season](int row, int column) {
        const RankingEntry& entry = season->ranking().value()[std::size_t(row)];
        switch (column) {
            case 0:
                // Column 0 shows the position with an ordinal sign; a missing position shows as
                // "0º".
                return QString::number(entry.position().value_or(0)) + QStringLiteral("º");
            case 1:
                return entry.username();
            case 2:
                return QString::number(entry.score());
            case 3:
                return QString::number(entry.wins().value_or(0));
            case 4:
                return entry.battleScore() ? scoreText(*entry.battleScore()) : QStringLiteral("0.0");
            default:
                return QString();
        }
    }));
    // The model is parented to the view so that it is deleted along with it.
    view->model()->setParent(view);
    into->addWidget(view);
}

QCoro::Task<> showHistoryTable(AppServices& services, QVBoxLayout* into) {
    BattleRepository battles(services.api, QPointer<QObject>(into->parentWidget()));
    // Shared with the cell callback, like the season above, so the battles outlive the coroutine.
    auto list = std::make_shared<std::vector<Battle>>(co_await battles.list());
    auto* view = new QTableView;
    view->setModel(new TableOf(int(list->size()), 7, [list](int row, int column) {
        const Battle& battle = (*list)[std::size_t(row)];
        switch (column) {
            case 0:
                return battle.game().value_or(QString());
            // Columns 1 and 2 both show the creation time as ISO 8601 text, or are empty without
            // it.
            case 1:
            case 2:
                return battle.createdAt() ? battle.createdAt()->toIso8601String() : QString();
            case 3:
                return battle.resultDisplay().value_or(QString());
            case 4:
                return battle.opponentUsername().value_or(QString());
            case 5:
                return battle.score() ? scoreText(*battle.score()) : QString();
            // The default case serves column 6, the gems, with 0 when absent.
            default:
                return QString::number(battle.gems().value_or(0));
        }
    }));
    view->model()->setParent(view);
    into->addWidget(view);
}

// Notes the first paint of a list or table that holds `rows` rows, once it is done.
class FirstPaint : public QObject {
public:
    // Installed on the whole application, so it sees every paint. shownAt stays -1 until a paint
    // counts; it is then the clock's nanoseconds.
    FirstPaint(int rows, QElapsedTimer& clock) : _rows(rows), _clock(clock) {}
    qint64 shownAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Fires at most once, and always returns false, so painting is never blocked.
        if (event->type() != QEvent::Paint || _noted)
            return false;
        const auto* view = qobject_cast<const QAbstractItemView*>(watched->parent());
        if (view != nullptr && view->viewport() == watched && view->model() != nullptr &&
            view->model()->rowCount() >= _rows && _rows > 0) {
            _noted = true;
            // After the paint itself.
            QTimer::singleShot(0, this, [this] { shownAt = _clock.nsecsElapsed(); });
        }
        return false;
    }

private:
    int _rows;
    QElapsedTimer& _clock;
    bool _noted = false;
};

// Runs in a child process: signs in the demo player, opens one list, and prints a single RESULT
// line that runAll parses. Returns 0 only if the rows were painted.
int runOne(const QString& kind, int rows, const QString& baseUrl, const QString& accountFile) {
    QTemporaryDir folder;
    AppConfig config = AppConfig::current();
    config.apiBaseUrl = baseUrl;
    // The base URL is overridden before the services are made, so every request goes to the
    // parent's back end.
    AppConfig::override(config);
    installTheme(*qApp);
    std::unique_ptr<AppServices> services = testing::makeServices(folder.path());
    // The development back end's demo player, with the token it signed in with.
    QFile accountText(accountFile);
    if (!accountText.open(QIODevice::ReadOnly))
        return 1;
    testing::waitFor(services->session.setUser(Account::fromJson(*parseJson(accountText.readAll()))));
    services->preferences.setValue(QStringLiteral("hasShownTour"), true);
    services->settings.currentGame = QString::fromLatin1(RankingScreen::kLeagueOfLegends);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    window.resize(1280, 768);
    // Kinds without the "-table" suffix run inside the full App.
    const bool inDashboard = !kind.endsWith(QLatin1String("-table"));
    if (inDashboard) {
        // The player is in the dashboard, on a page that keeps still, when the list is opened.
        testing::waitFor(services->router.replaceAll({}));
        column->addWidget(new App(*services, nullptr));
        window.show();
        runDetached(&window, services->router.navigate(AppRouter::dashboardPath(FaqRoute::kName)),
                    QStringLiteral("bench"));
        // Three seconds on the FAQ let start-up work finish, so it does not count against the
        // list.
        settle(3000);
    } else {
        window.show();
        settle(300);
    }
    // The baseline is taken after settling, so growth covers only opening the list.
    const double before = residentMb();

    QElapsedTimer clock;
    FirstPaint firstPaint(rows, clock);
    qApp->installEventFilter(&firstPaint);
    // The beat timer ticks every millisecond, and the gap between ticks is how long the event loop
    // was held. For example, ticks at 10 ms and 95 ms mean an 85 ms stall.
    qint64 lastBeat = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastBeat);
        lastBeat = now;
    });
    // The clock starts just before the list is opened, so shownAt measures the time from opening
    // to paint.
    clock.start();
    beat.start(1);

    if (kind == QLatin1String("ranking"))
        runDetached(&window, services->router.navigate(AppRouter::dashboardPath(RankingRoute::kName)),
                    QStringLiteral("bench"));
    else if (kind == QLatin1String("history"))
        runDetached(&window, services->router.navigate(AppRouter::dashboardPath(BattleListRoute::kName)),
                    QStringLiteral("bench"));
    else if (kind == QLatin1String("ranking-table"))
        runDetached(&window, showRankingTable(*services, column), QStringLiteral("bench table"));
    else
        runDetached(&window, showHistoryTable(*services, column), QStringLiteral("bench table"));

    // Polls until the paint is noted or 180 s pass; on timeout shown stays -1.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (firstPaint.shownAt >= 0 || clock.elapsed() > 180'000)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    const qint64 shown = firstPaint.shownAt;
    // The rows painted must be the page's, inside the dashboard.
    const QString path = services->router.currentPath();
    // A navigation that ended elsewhere would time the wrong page, so the run fails instead.
    if (inDashboard && !path.endsWith(kind == QLatin1String("ranking") ? QLatin1String("/ranking") : QLatin1String("/battles"))) {
        std::printf("the dashboard shows %s\n", qPrintable(path));
        return 1;
    }
    settle(500);
    // The last tick may precede a hold that lasts until now, so the open gap counts as well.
    longest = std::max(longest, clock.nsecsElapsed() - lastBeat);
    beat.stop();
    // Fields, in order: ms to paint (-1 if none), longest stall in ms, resident growth in MB, and
    // peak minus the resident baseline in MB.
    std::printf("RESULT %.1f %.1f %.1f %.1f\n", shown >= 0 ? double(shown) / 1e6 : -1.0, double(longest) / 1e6,
                residentMb() - before, peakMb() - before);
    std::fflush(stdout);
    testing::settleRequests(*services);
    return shown >= 0 ? 0 : 1;
}

// --- the runs ----------------------------------------------------------------------------------

struct Sample {
    // One client run, parsed from its RESULT line.
    double showMs;
    double stallMs;
    double growthMb;
    double peakMb;
};

// The three load averages, or "?" if /proc/loadavg is unreadable.
QString loadText() {
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

// Prints min/median/max at one decimal, or "-" with no samples. With an even count the median is
// the upper middle: 1, 2, 3, 4 gives 3.
QString spread(std::vector<double> values) {
    if (values.empty())
        return QStringLiteral("-");
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1/%2/%3")
        .arg(values.front(), 0, 'f', 1)
        .arg(values[values.size() / 2], 0, 'f', 1)
        .arg(values.back(), 0, 'f', 1);
}

// Same index as spread; 0 when empty.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The parent: serves the documents from this process and starts this same program with --one once
// per repetition, size and kind, one client at a time, then prints the table and the medians.
int runAll(int repetitions, const QString& program) {
    testing::FakeBackend backend;
    // The development back end's data, with the two lists this bench sizes.
    const testing::DemoSession demo = testing::installDemoRoutes(backend);
    std::map<int, QByteArray> seasons;
    std::map<int, QByteArray> histories;
    for (int rows : kSizes) {
        seasons[rows] = seasonDocument(rows);
        histories[rows] = historyDocument(rows);
    }
    // The handlers read current when each request arrives, so setting it before starting a client
    // chooses the size that client is served.
    int current = kSizes.front();
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/"), [&](const testing::RecordedRequest&) {
        return testing::FakeReply::text(seasons[current], 200, "application/json");
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"), [&](const testing::RecordedRequest&) {
        return testing::FakeReply::text(histories[current], 200, "application/json");
    });
    backend.start();
    QTemporaryDir scratch;
    Json account = demo.account;
    account["token"] = demo.token.toStdString();
    const QString accountFile = scratch.filePath(QStringLiteral("account.json"));
    ::bench::writeFile(accountFile.toStdString(), account.dump());
    const QString logFile = scratch.filePath(QStringLiteral("clients.log"));
    // A private X server, as a desktop's.
    ::bench::Display display = ::bench::startDisplay(false);

    std::printf(
        "bench_lists: Xvfb, lists opened inside the dashboard; %d repetitions, load before %s; ranking document %.1f MB and history %.1f MB at "
        "10,000 rows\n",
        repetitions, qPrintable(loadText()), seasons[10000].size() / 1e6, histories[10000].size() / 1e6);
    std::fflush(stdout);
    std::map<std::pair<QString, int>, std::vector<Sample>> samples;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (int rows : kSizes) {
            // Each repetition starts with another kind, so that no kind always runs first.
            for (int k = 0; k < kKinds.size(); ++k) {
                // Rotation: repetition 2 runs history, history-table, ranking, ranking-table, in
                // that order.
                const QString kind = kKinds[(k + repetition) % kKinds.size()];
                current = rows;
                backend.clearRecords();
                QProcess client;
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
                environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.name));
                client.setProcessEnvironment(environment);
                // Console lines as the program writes them, kept as a terminal or a log file would.
                client.setStandardErrorFile(logFile, QIODevice::Append);
                QEventLoop loop;
                QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
                QObject::connect(&client, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
                client.start(program,
                             {QStringLiteral("--one"), kind, QString::number(rows), backend.baseUrl(), accountFile});
                // The wait ends on exit or on a process error, so a client that fails to start
                // does not hang the run.
                loop.exec();
                const QString out = QString::fromLatin1(client.readAllStandardOutput());
                // result[0] is "RESULT", and fields 1 to 4 follow it. Without that word, indexOf
                // gives -1 and mid takes the whole output.
                const QStringList result = out.mid(out.indexOf(QStringLiteral("RESULT"))).split(QLatin1Char(' '));
                // A run without a paint is reported and dropped, so a cell may hold fewer samples
                // than repetitions, or "-".
                if (result.size() < 5 || result[1].toDouble() < 0) {
                    std::printf("  %s %d: no result (%s)\n", qPrintable(kind), rows, qPrintable(out.trimmed()));
                    continue;
                }
                samples[{kind, rows}].push_back(
                    {result[1].toDouble(), result[2].toDouble(), result[3].toDouble(), result[4].toDouble()});
            }
        }
    }

    std::printf("\n%-14s %6s  %-22s %-22s %-20s %-20s\n", "list", "rows", "show ms min/med/max", "longest stall ms",
                "grew MB", "peak grew MB");
    for (const QString& kind : kKinds)
        for (int rows : kSizes) {
            const std::vector<Sample>& runs = samples[{kind, rows}];
            std::vector<double> show, stall, growth, peak;
            for (const Sample& each : runs) {
                show.push_back(each.showMs);
                stall.push_back(each.stallMs);
                growth.push_back(each.growthMb);
                peak.push_back(each.peakMb);
            }
            std::printf("%-14s %6d  %-22s %-22s %-20s %-20s\n", qPrintable(kind), rows, qPrintable(spread(show)),
                        qPrintable(spread(stall)), qPrintable(spread(growth)), qPrintable(spread(peak)));
        }
    std::printf("\nmedians, list over its table in the same run:\n");
    for (const QString& list : {QStringLiteral("ranking"), QStringLiteral("history")})
        for (int rows : kSizes) {
            // The field is a pointer to a member of Sample, so one helper serves all three
            // figures.
            const auto medianOf = [&](const QString& kind, auto field) {
                std::vector<double> values;
                for (const Sample& each : samples[{kind, rows}])
                    values.push_back(each.*field);
                return median(values);
            };
            const QString table = list + QStringLiteral("-table");
            // The divisor is at least 0.1, so an empty table median of 0 cannot divide by zero.
            // For example, list 300 ms over table 120 ms prints 2.50x.
            std::printf("  %-8s %6d  show %.2fx, stall %+.1f ms, memory %+.1f MB\n", qPrintable(list), rows,
                        medianOf(list, &Sample::showMs) / std::max(0.1, medianOf(table, &Sample::showMs)),
                        medianOf(list, &Sample::stallMs) - medianOf(table, &Sample::stallMs),
                        medianOf(list, &Sample::growthMb) - medianOf(table, &Sample::growthMb));
        }
    std::printf("load after %s\n", qPrintable(loadText()));
    ::bench::stopDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With --one and all four arguments after it, this process is a measured client; otherwise it
    // is the parent.
    if (argc >= 6 && QByteArray(argv[1]) == "--one") {
        // As the program sets itself up: console lines in batches, windows painted in software.
        qSetMessagePattern(QStringLiteral("%{message}"));
        // This attribute must be set before the QApplication is constructed.
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        QApplication app(argc, argv);
        const LogSink logSink;
        return runOne(QString::fromLatin1(argv[2]), QByteArray(argv[3]).toInt(), QString::fromLatin1(argv[4]),
                      QString::fromLocal8Bit(argv[5]));
    }
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    // Children are started from this binary's own path, so each runs the same code in --one mode.
    return runAll(repetitions, QCoreApplication::applicationFilePath());
}
