// The heroes' file and its runtime, the one cache of it with its shared download from the asset
// store (the fake back end over real HTTP), and the hero views that heal from a newer file.
#include "app_services.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "fake_backend.h"
#include "picture_bombs.h"
#include "test_support.h"
#include "theme/fonts.h"
#include "wait.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/rive/hero_thumbnail.h"
#include "widgets/rive/rive_asset_cache.h"
#include "widgets/rive/rive_runtime.h"
#include "widgets/rive/store_skin_rive.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

const char* kRedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 20\"><rect width=\"10\" height=\"20\" "
    "fill=\"#ff0000\"/></svg>";

Json artboard(const QString& name, bool viewModel = true, const Json& artwork = Json(),
              const Json& machines = Json::array({"State Machine 1"})) {
    Json board = {{"name", name.toStdString()}, {"width", 10}, {"height", 20}, {"stateMachines", machines}};
    if (viewModel)
        board["viewModel"] = {{"name", "Hero"},
                              {"defaultInstance", {{"name", "Default"}, {"values", {{"level", 3}, {"title", "x"}}}}}};
    board["artwork"] = artwork.is_null() ? Json{{"type", "image/svg+xml"}, {"data", kRedSvg}} : artwork;
    return board;
}

QByteArray heroesFile(const Json& artboards) {
    return QByteArray::fromStdString(
        Json{{"format", "kestrova-heroes"}, {"version", 1}, {"artboards", artboards}}.dump());
}

QByteArray heroesFile(const QStringList& names) {
    Json boards = Json::array();
    for (const QString& name : names)
        boards.push_back(artboard(name));
    return heroesFile(boards);
}

QByteArray png(QColor colour = Qt::green, QSize size = QSize(4, 4)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json pngArtwork(const QByteArray& png) {
    return Json{{"type", "image/png"}, {"data", png.toBase64().toStdString()}};
}

// A file as the asset store serves it: the same red 10 x 20 heroes, drawn as pictures.
QByteArray servedFile(const QStringList& names) {
    Json boards = Json::array();
    for (const QString& name : names)
        boards.push_back(artboard(name, true, pngArtwork(png(Qt::red, QSize(10, 20)))));
    return heroesFile(boards);
}

QString decodeFailure(const QByteArray& bytes) {
    try {
        RiveFile::decode(bytes, RiveOrigin::bundled);
    } catch (const RiveDecodeError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

}  // namespace

class HeroViewsTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _dir;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<RiveAssetCache> _cache;
    QByteArray _served;  // what the asset store answers; empty: 404
    int _files = 0;

    QString writeShipped(const QByteArray& bytes) {
        const QString path = _dir.filePath(QStringLiteral("shipped-%1.riv").arg(++_files));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // A fresh cache over `shipped` (none: no shipped file), the one the views below are given.
    RiveAssetCache& useCache(const std::optional<QByteArray>& shipped) {
        _cache =
            std::make_unique<RiveAssetCache>(shipped ? writeShipped(*shipped) : _dir.filePath(QStringLiteral("none")));
        return *_cache;
    }
    int downloads() const {
        return int(_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/assets/ks_avatars.riv")).size());
    }

private Q_SLOTS:
    void initTestCase() { loadAppFonts(); }

    void init() {
        _backend = std::make_unique<FakeBackend>();
        _served.clear();
        _backend->on(QStringLiteral("GET"), QStringLiteral("/assets/ks_avatars.riv"), [this](const RecordedRequest&) {
            if (_served.isEmpty())
                return FakeReply::text("missing", 404);
            return FakeReply::text(_served, 200, "application/octet-stream");
        });
        _backend->start();
        AppConfig config = AppConfig::current();
        config.assetsUrl = _backend->baseUrl() + QStringLiteral("/assets");
        AppConfig::override(config);
    }

    void cleanup() {
        _cache.reset();
        _backend.reset();
    }

    // --- the file ---------------------------------------------------------------------------

    void shippedFileDecodes() {
        QFile shipped(QString::fromLatin1(RiveAssetCache::kShippedAsset));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const auto file = RiveFile::decode(shipped.readAll(), RiveOrigin::bundled);
        const QStringList names = file->artboardNames();
        QVERIFY(names.contains(QStringLiteral("Villager")));
        QVERIFY(names.contains(QStringLiteral("Placeholder")));
        for (const QString& name : names) {
            const RiveArtboard* board = file->artboard(name);
            QCOMPARE(board->stateMachines().value(0), QStringLiteral("State Machine 1"));
            QVERIFY(board->hasDefaultViewModelInstance());
        }
    }

    void badFilesDoNotDecode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const auto svg = [](const char* data) { return Json{{"type", "image/svg+xml"}, {"data", data}}; };
        QTest::newRow("empty") << QByteArray() << QStringLiteral("empty file");
        QTest::newRow("a vector animation file")
            << QByteArray("RIVE\x07\x00\x8b\x01", 8) << QStringLiteral("not a heroes file");
        QTest::newRow("JSON of another kind") << QByteArray("{\"format\":\"other\",\"version\":1,\"artboards\":[]}")
                                              << QStringLiteral("not a heroes file");
        QTest::newRow("a list") << QByteArray("[1,2]") << QStringLiteral("not a heroes file");
        QTest::newRow("newer version") << QByteArray("{\"format\":\"kestrova-heroes\",\"version\":2,\"artboards\":[]}")
                                       << QStringLiteral("unsupported heroes file version");
        QTest::newRow("no artboards") << QByteArray("{\"format\":\"kestrova-heroes\",\"version\":1}")
                                      << QStringLiteral("\"artboards\" is missing");
        QTest::newRow("artboard not an object") << heroesFile(Json::array({1})) << QStringLiteral("not an object");
        Json nameless = artboard(QStringLiteral("A"));
        nameless.erase("name");
        QTest::newRow("no name") << heroesFile(Json::array({nameless})) << QStringLiteral("\"name\" is missing");
        QTest::newRow("name taken twice")
            << heroesFile(QStringList{QStringLiteral("A"), QStringLiteral("A")}) << QStringLiteral("is taken");
        Json flat = artboard(QStringLiteral("A"));
        flat["width"] = 0;
        QTest::newRow("no width") << heroesFile(Json::array({flat})) << QStringLiteral("out of range");
        Json huge = artboard(QStringLiteral("A"));
        huge["height"] = 100000;
        QTest::newRow("too tall") << heroesFile(Json::array({huge})) << QStringLiteral("out of range");
        QTest::newRow("state machine without name")
            << heroesFile(Json::array({artboard(QStringLiteral("A"), true, Json(), Json::array({""}))}))
            << QStringLiteral("a state machine has no name");
        Json noArt = artboard(QStringLiteral("A"));
        noArt.erase("artwork");
        QTest::newRow("no artwork") << heroesFile(Json::array({noArt})) << QStringLiteral("\"artwork\" is missing");
        QTest::newRow("artwork of unknown type")
            << heroesFile(
                   Json::array({artboard(QStringLiteral("A"), true, Json{{"type", "text/html"}, {"data", "x"}})}))
            << QStringLiteral("unknown type");
        QTest::newRow("SVG with a document type")
            << heroesFile(Json::array({artboard(QStringLiteral("A"), true,
                                                svg("<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x \"y\">]><svg "
                                                    "xmlns=\"http://www.w3.org/2000/svg\"/>"))}))
            << QStringLiteral("document type");
        QTest::newRow("SVG that reads a local file")
            << heroesFile(Json::array({artboard(
                   QStringLiteral("A"), true,
                   svg("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image "
                       "xlink:href=\"file:///etc/hostname\" width=\"5\" height=\"5\"/></svg>"))}))
            << QStringLiteral("refers to something outside it");
        QTest::newRow("SVG that loads from the net")
            << heroesFile(Json::array({artboard(QStringLiteral("A"), true,
                                                svg("<svg xmlns=\"http://www.w3.org/2000/svg\"><image "
                                                    "href=\"https://example.com/a.png\"/></svg>"))}))
            << QStringLiteral("refers to something outside it");
        QTest::newRow("not SVG") << heroesFile(Json::array({artboard(QStringLiteral("A"), true, svg("<html/>"))}))
                                 << QStringLiteral("not SVG");
        QTest::newRow("broken SVG") << heroesFile(
                                           Json::array({artboard(QStringLiteral("A"), true, svg("<svg><rect></svg>"))}))
                                    << QStringLiteral("not well-formed SVG");
        QTest::newRow("PNG that is not base64")
            << heroesFile(
                   Json::array({artboard(QStringLiteral("A"), true, Json{{"type", "image/png"}, {"data", "@@"}})}))
            << QStringLiteral("not a picture");
        QTest::newRow("PNG that is not a picture")
            << heroesFile(Json::array(
                   {artboard(QStringLiteral("A"), true, Json{{"type", "image/png"}, {"data", "aGVsbG8="}})}))
            << QStringLiteral("no usable size");
        Json oddValue = artboard(QStringLiteral("A"));
        oddValue["viewModel"]["defaultInstance"]["values"]["nested"] = Json::object();
        QTest::newRow("view-model value of no known kind")
            << heroesFile(Json::array({oddValue})) << QStringLiteral("no known kind");
    }
    void badFilesDoNotDecode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString failure = decodeFailure(bytes);
        QVERIFY2(failure.contains(reason), qPrintable(failure));
    }

    void pictureArtwork() {
        const Json board = artboard(QStringLiteral("Png"), false, pngArtwork(png()));
        const auto file = RiveFile::decode(heroesFile(Json::array({board})), RiveOrigin::outside);
        RiveController controller(file, QStringLiteral("Png"), std::nullopt);
        RiveAnimationView view(&controller);
        view.resize(40, 80);
        QCOMPARE(view.grab().toImage().pixelColor(20, 40), QColor(Qt::green));
    }

    void controllerChoosesItsStateMachine() {
        const auto file = RiveFile::decode(
            heroesFile(
                Json::array({artboard(QStringLiteral("Two"), true, Json(), Json::array({"Idle", "State Machine 1"})),
                             artboard(QStringLiteral("None"), false, Json(), Json::array())})),
            RiveOrigin::bundled);
        QCOMPARE(RiveController(file, QStringLiteral("Two"), std::nullopt).stateMachineName(), QStringLiteral("Idle"));
        QCOMPARE(RiveController(file, QStringLiteral("Two"), QStringLiteral("State Machine 1")).stateMachineName(),
                 QStringLiteral("State Machine 1"));
        QVERIFY_THROWS_EXCEPTION(RiveStateMachineNotFoundError,
                                 RiveController(file, QStringLiteral("Two"), QStringLiteral("Other")));
        QVERIFY_THROWS_EXCEPTION(RiveStateMachineNotFoundError,
                                 RiveController(file, QStringLiteral("None"), std::nullopt));
        QVERIFY_THROWS_EXCEPTION(RiveArtboardNotFoundError,
                                 RiveController(file, QStringLiteral("Three"), std::nullopt));
    }

    void viewModelBinding() {
        const auto file = RiveFile::decode(
            heroesFile(Json::array({artboard(QStringLiteral("With")), artboard(QStringLiteral("Without"), false)})),
            RiveOrigin::bundled);
        RiveController with(file, QStringLiteral("With"), std::nullopt);
        QVERIFY(!with.boundInstance());
        const auto instance = with.bindDefaultViewModelInstance();
        QCOMPARE(with.boundInstance(), instance);
        QCOMPARE(instance->viewModelName(), QStringLiteral("Hero"));
        QCOMPARE(instance->value(QStringLiteral("level"))->toDouble(), 3.0);
        QVERIFY(instance->setValue(QStringLiteral("level"), 4.0));
        QVERIFY(!instance->setValue(QStringLiteral("level"), QStringLiteral("four")));
        QVERIFY(!instance->setValue(QStringLiteral("unknown"), 1.0));
        // Each binding gets its own copy of the default values.
        RiveController again(file, QStringLiteral("With"), std::nullopt);
        QCOMPARE(again.bindDefaultViewModelInstance()->value(QStringLiteral("level"))->toDouble(), 3.0);
        RiveController without(file, QStringLiteral("Without"), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(RiveViewModelError, without.bindDefaultViewModelInstance());
    }

    void drawsFitContainCentredAndMirrored() {
        const Json board = artboard(
            QStringLiteral("Half"), false,
            Json{{"type", "image/svg+xml"},
                 {"data",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 20\"><rect width=\"5\" height=\"20\" "
                  "fill=\"#ff0000\"/><rect x=\"5\" width=\"5\" height=\"20\" fill=\"#0000ff\"/></svg>"}});
        const auto file = RiveFile::decode(heroesFile(Json::array({board})), RiveOrigin::bundled);
        RiveController controller(file, QStringLiteral("Half"), std::nullopt);
        RiveAnimationView view(&controller);
        view.resize(100, 100);
        // The 10 x 20 artboard fills the height, 50 wide in the middle: red left half, blue right.
        QImage picture = view.grab().toImage();
        QCOMPARE(picture.pixelColor(35, 50), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(65, 50), QColor(Qt::blue));
        QVERIFY(picture.pixelColor(10, 50) != QColor(Qt::red));
        view.setMirrored(true);
        picture = view.grab().toImage();
        QCOMPARE(picture.pixelColor(35, 50), QColor(Qt::blue));
        QCOMPARE(picture.pixelColor(65, 50), QColor(Qt::red));
    }

    // --- the cache --------------------------------------------------------------------------

    void validShippedFileMakesNoRequest() {
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        QVERIFY_THROWS_EXCEPTION(RiveAssetCacheError, cache.getFile());
        testing::waitFor(cache.prefetch());
        QVERIFY(cache.getFile()->artboard(QStringLiteral("A")));
        QCOMPARE(cache.version(), 0);
        testing::waitFor(cache.prefetch());  // held already: nothing more
        QCOMPARE(_backend->requests().size(), 0);
    }

    void missingShippedFileWaitsForOneDownload() {
        _served = servedFile(QStringList{QStringLiteral("Served")});
        RiveAssetCache& cache = useCache(std::nullopt);
        QList<int> seen;
        connect(&cache, &RiveAssetCache::versionChanged, this, [&](int version) { seen.append(version); });
        LogCapture log;
        testing::waitFor(cache.prefetch());
        QCOMPARE(downloads(), 1);
        QCOMPARE(cache.version(), 1);
        QCOMPARE(seen, QList<int>{1});
        QVERIFY(cache.getFile()->artboard(QStringLiteral("Served")));
        QVERIFY(log.contains(QStringLiteral("Assets Rive atualizados com sucesso via decode!")));
        QVERIFY(log.containsText(QStringLiteral("Erro ao carregar o arquivo Rive: ")));
    }

    void missingShippedFileAndFailedDownload() {
        RiveAssetCache& cache = useCache(std::nullopt);
        LogCapture log;
        testing::waitFor(cache.prefetch());
        QCOMPARE(downloads(), 1);
        QCOMPARE(cache.version(), 0);
        int download = -1, load = -1;
        for (int i = 0; i < log.lines().size(); ++i) {
            if (log.lines()[i].startsWith(QStringLiteral("Erro ao baixar o arquivo Rive: ")))
                download = i;
            if (log.lines()[i].startsWith(QStringLiteral("Erro ao carregar o arquivo Rive: ")))
                load = i;
        }
        QVERIFY(download >= 0 && load > download);
        try {
            cache.getFile();
            QFAIL("a file is held");
        } catch (const RiveAssetCacheError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("O arquivo Rive não foi pré-carregado."));
        }
    }

    void undecodableShippedFileCountsAsALoadFailure() {
        // Kept as it was, the cache would stay empty for the whole run and every hero spin.
        _served = servedFile(QStringList{QStringLiteral("Served")});
        RiveAssetCache& cache = useCache(QByteArray("RIVE\x07\x00", 6));
        LogCapture log;
        testing::waitFor(cache.prefetch());
        // The shipped copy is decoded at its first use, not at start-up.
        QCOMPARE(downloads(), 0);
        QVERIFY_THROWS_EXCEPTION(RiveAssetCacheError, cache.getFile());
        QTRY_COMPARE_WITH_TIMEOUT(cache.version(), 1, 20000);
        QCOMPARE(downloads(), 1);
        QVERIFY(cache.getFile()->artboard(QStringLiteral("Served")));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Erro ao carregar o arquivo Rive: not a heroes file")),
                                 20000);
    }

    void downloadsThatAreNoFileChangeNothing_data() {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QString>("line");
        QTest::newRow("server error") << QByteArray() << QStringLiteral("Erro ao baixar o arquivo Rive: HTTP 404");
        QTest::newRow("not a heroes file")
            << QByteArray("<html>") << QStringLiteral("Erro ao baixar o arquivo Rive: not a heroes file");
    }
    void downloadsThatAreNoFileChangeNothing() {
        QFETCH(QByteArray, served);
        QFETCH(QString, line);
        _served = served;
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        testing::waitFor(cache.prefetch());
        LogCapture log;
        QVERIFY(!testing::waitFor(cache.updateAssetsFromServer()));
        QVERIFY2(log.contains(line), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(cache.version(), 0);
        QVERIFY(cache.getFile()->artboard(QStringLiteral("A")));
    }

    void anEmptyReplyIsNoUpdate() {
        _backend->on(QStringLiteral("GET"), QStringLiteral("/assets/ks_avatars.riv"),
                     [](const RecordedRequest&) { return FakeReply::text(QByteArray(), 200); });
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        LogCapture log;
        QVERIFY(!testing::waitFor(cache.updateAssetsFromServer()));
        QVERIFY(!log.containsText(QStringLiteral("arquivo Rive")));
    }

    void askersShareOneDownload() {
        _served = servedFile(QStringList{QStringLiteral("Served")});
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        auto first = cache.updateAssetsFromServer();
        auto second = cache.updateAssetsFromServer();
        auto third = cache.updateAssetsFromServer();
        QVERIFY(cache.isDownloading());
        QVERIFY(testing::waitFor(std::move(first)));
        QVERIFY(testing::waitFor(std::move(second)));
        QVERIFY(testing::waitFor(std::move(third)));
        QCOMPARE(downloads(), 1);
        QCOMPARE(cache.version(), 1);
        // Asked again once it has ended: a new download.
        QVERIFY(testing::waitFor(cache.updateAssetsFromServer()));
        QCOMPARE(downloads(), 2);
        QCOMPARE(cache.version(), 2);
    }

    // What the asset store sends is decoded on a worker and holds pictures only, within budgets
    // read from their headers before any is decoded; a refused file leaves the shipped heroes.
    void hostileDownloadsAreRefused_data() {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QString>("reason");
        QTest::newRow("SVG artwork") << heroesFile(QStringList{QStringLiteral("Villager")})
                                     << QStringLiteral("SVG artwork is read only from the shipped file");
        QTest::newRow("SVG that draws for minutes")
            << heroesFile(Json::array({artboard(QStringLiteral("Villager"), true,
                                                Json{{"type", "image/svg+xml"}, {"data", dashedSvg().toStdString()}})}))
            << QStringLiteral("SVG artwork is read only from the shipped file");
        QTest::newRow("PNG that says it is huge")
            << heroesFile(
                   Json::array({artboard(QStringLiteral("Villager"), true, pngArtwork(pngHeaderOnly(60000, 60000)))}))
            << QStringLiteral("artwork picture has no usable size");
        QTest::newRow("PNG bomb within the artboard's side")
            << heroesFile(
                   Json::array({artboard(QStringLiteral("Villager"), true, pngArtwork(pngHeaderOnly(4096, 4096)))}))
            << QStringLiteral("artwork picture too large");
        // Each picture alone fits; together they pass the file's budget.
        Json boards = Json::array();
        for (const char* name : {"A", "B", "C"})
            boards.push_back(artboard(QString::fromLatin1(name), true, pngArtwork(pngHeaderOnly(4096, 2048))));
        QTest::newRow("pictures past the file's budget")
            << heroesFile(boards) << QStringLiteral("pictures larger than 67108864 bytes in all");
        Json many = Json::array();
        for (int i = 0; i <= RiveFile::kMaxArtboards; ++i)
            many.push_back(artboard(QStringLiteral("Hero %1").arg(i), false, pngArtwork(png())));
        QTest::newRow("thousands of artboards") << heroesFile(many) << QStringLiteral("too many artboards");
    }
    void hostileDownloadsAreRefused() {
        QFETCH(QByteArray, served);
        QFETCH(QString, reason);
        _served = served;
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("Villager")}));
        testing::waitFor(cache.prefetch());
        StoreSkinRive view(*_cache, {QStringLiteral("Villager")});
        view.resize(120, 120);
        view.show();
        const QPointer<RiveController> shown = view.controller();
        QVERIFY(shown);
        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
        ticker.start(0);
        LogCapture log;
        QVERIFY(!testing::waitFor(cache.updateAssetsFromServer()));
        QCOMPARE(downloads(), 1);
        QVERIFY(turns > 0);
        QVERIFY(RiveAssetCache::lastDecodeThread() != nullptr);
        QVERIFY(RiveAssetCache::lastDecodeThread() != QThread::currentThreadId());
        const QStringList failed = log.lines().filter(QStringLiteral("Erro ao baixar o arquivo Rive: "));
        QVERIFY2(failed.size() == 1 && failed.first().contains(reason),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(cache.version(), 0);
        QCOMPARE(view.controller(), shown.data());
        QCOMPARE(view.grab().toImage().pixelColor(60, 60), QColor(Qt::red));
    }

    // A file of pictures from the store takes the place of the shipped one: heroes built from then
    // on are drawn from it.
    void aPictureFileFromTheStoreReplacesTheShippedOne() {
        _served = heroesFile(
            Json::array({artboard(QStringLiteral("Villager"), true, pngArtwork(png(Qt::green, QSize(10, 20))))}));
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("Villager")}));
        testing::waitFor(cache.prefetch());
        StoreSkinRive shipped(*_cache, {QStringLiteral("Villager")});
        shipped.resize(120, 120);
        QCOMPARE(shipped.grab().toImage().pixelColor(60, 60), QColor(Qt::red));
        LogCapture log;
        QVERIFY(testing::waitFor(cache.updateAssetsFromServer()));
        QVERIFY(log.contains(QStringLiteral("Assets Rive atualizados com sucesso via decode!")));
        QCOMPARE(cache.version(), 1);
        StoreSkinRive served(*_cache, {QStringLiteral("Villager")});
        served.resize(120, 120);
        QCOMPARE(served.grab().toImage().pixelColor(60, 60), QColor(Qt::green));
        QCOMPARE(downloads(), 1);
    }

    // The development back end's asset store serves the shipped heroes drawn as pictures: a copy
    // from outside the app takes.
    void theDevelopmentStoreServesTheShippedHeroesAsPictures() {
        FakeBackend demo;
        installDemoRoutes(demo);
        demo.start();
        AppConfig config = AppConfig::current();
        config.assetsUrl = demo.baseUrl() + QStringLiteral("/assets");
        AppConfig::override(config);
        RiveAssetCache& cache = useCache(std::nullopt);
        QVERIFY(testing::waitFor(cache.updateAssetsFromServer()));
        QFile shipped(QString::fromLatin1(RiveAssetCache::kShippedAsset));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QCOMPARE(cache.getFile()->artboardNames(),
                 RiveFile::decode(shipped.readAll(), RiveOrigin::bundled)->artboardNames());
        // Drawn, not blank.
        QImage villager(100, 100, QImage::Format_ARGB32_Premultiplied);
        villager.fill(Qt::transparent);
        QPainter painter(&villager);
        cache.getFile()->artboard(QStringLiteral("Villager"))->paint(painter, QRectF(villager.rect()));
        painter.end();
        QVERIFY(villager.pixelColor(50, 50).alpha() > 0);
    }

    // The window's services hold a session; their heroes' file comes without its token.
    void theAssetStoreGetsNoToken() {
        AppServices::Options options;
        options.preferencesFile = _dir.filePath(QStringLiteral("preferences.json"));
        options.credentials = std::make_unique<InMemoryCredentialStore>();
        options.heroesFile = _dir.filePath(QStringLiteral("none"));
        AppServices services(std::move(options));
        testing::waitFor(services.credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        _served = servedFile(QStringList{QStringLiteral("Served")});
        testing::waitFor(services.heroes.prefetch());
        QVERIFY(services.heroes.hasFile());
        const RecordedRequest request = _backend->requests().last();
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("Accept"), QByteArray("application/octet-stream"));
    }

    // --- the hero view ----------------------------------------------------------------------

    // A hero's thumbnail is its own artwork, framed on its upper body: moved down, its feet cut.
    void thumbnailFromTheArtwork() {
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        testing::waitFor(cache.prefetch());
        const QImage thumbnail = heroThumbnail(cache, QStringLiteral("A"), 100);
        QCOMPARE(thumbnail.size(), QSize(100, 100));
        // The 10 x 20 artwork fitted into the square (50 wide) and a fifth of it down.
        QCOMPARE(thumbnail.pixelColor(50, 50), QColor(Qt::red));
        QCOMPARE(thumbnail.pixelColor(50, 99), QColor(Qt::red));
        QCOMPARE(thumbnail.pixelColor(50, 5).alpha(), 0);
        QCOMPARE(thumbnail.pixelColor(10, 50).alpha(), 0);
        QVERIFY(heroThumbnail(cache, QStringLiteral("Missing"), 100).isNull());
        QVERIFY(heroThumbnail(useCache(std::nullopt), QStringLiteral("A"), 100).isNull());
    }

    void shippedHeroDrawsAtOnce_data() {
        QTest::addColumn<bool>("active");
        QTest::newRow("still") << false;
        QTest::newRow("animated") << true;
    }
    void shippedHeroDrawsAtOnce() {
        QFETCH(bool, active);
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("Villager")}));
        testing::waitFor(cache.prefetch());
        int inits = 0;
        RiveViewModelInstance* bound = nullptr;
        StoreSkinRive view(*_cache, {QStringLiteral("Villager"), active, QStringLiteral("State Machine 1"),
                                     [&](RiveController*, RiveViewModelInstance* instance) {
                                         ++inits;
                                         bound = instance;
                                     }});
        view.resize(120, 120);
        view.show();
        QVERIFY(view.controller());
        QVERIFY(!view.showsSpinner());
        QCOMPARE(view.controller()->isActive(), active);
        QCOMPARE(inits, 1);
        QCOMPARE(bound != nullptr, active);
        QCOMPARE(view.grab().toImage().pixelColor(60, 60), QColor(Qt::red));
        QCOMPARE(_backend->requests().size(), 0);
    }

    void heroOnlyInTheNewerFileHeals() {
        _served = servedFile(QStringList{QStringLiteral("A"), QStringLiteral("New")});
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        testing::waitFor(cache.prefetch());
        int inits = 0;
        StoreSkinRive view(*_cache, {QStringLiteral("New"), false, std::nullopt,
                                     [&](RiveController*, RiveViewModelInstance*) { ++inits; }});
        view.show();
        QVERIFY(view.isLoading());
        QVERIFY(view.showsSpinner());
        QVERIFY(view.spinner()->isVisible());
        QCOMPARE(view.spinner()->diameter(), 24.0);
        QCOMPARE(view.spinner()->strokeWidth(), 2.0);
        QTRY_VERIFY(view.controller() && !view.isLoading());
        QCOMPARE(view.controller()->artboard().name(), QStringLiteral("New"));
        QCOMPARE(downloads(), 1);
        // Built from the version change, then again by its own retry.
        QCOMPARE(inits, 2);
        QVERIFY(!view.showsSpinner());
    }

    void heroInNeitherFileKeepsTheSpinner() {
        _served = servedFile(QStringList{QStringLiteral("A"), QStringLiteral("B")});
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        testing::waitFor(cache.prefetch());
        StoreSkinRive view(*_cache, {QStringLiteral("Nowhere")});
        QTRY_VERIFY(!view.isLoading() && !cache.isDownloading());
        QCOMPARE(downloads(), 1);
        QVERIFY(!view.controller());
        QVERIFY(view.showsSpinner());
        QVERIFY(view.hasRetried());
        // A later download elsewhere makes it try once more, joining that download.
        QVERIFY(testing::waitFor(cache.updateAssetsFromServer()));
        QTRY_VERIFY(!view.isLoading() && !cache.isDownloading());
        QCOMPARE(downloads(), 2);
        QVERIFY(view.showsSpinner());
    }

    void switchingActiveKeepsTheController() {
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        testing::waitFor(cache.prefetch());
        StoreSkinRive view(*_cache, {QStringLiteral("A"), false});
        QPointer<RiveController> first = view.controller();
        QVERIFY(first);
        view.setParams({QStringLiteral("A"), true});
        QCOMPARE(view.controller(), first.data());
        QVERIFY(first->isActive());
        QVERIFY(!first->boundInstance());  // no binding without a new controller
    }

    void newArtboardDisposesTheOldControllerAfterTheFrame() {
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        testing::waitFor(cache.prefetch());
        StoreSkinRive view(*_cache, {QStringLiteral("A")});
        QPointer<RiveController> old = view.controller();
        view.setParams({QStringLiteral("B")});
        QCOMPARE(view.controller()->artboard().name(), QStringLiteral("B"));
        QVERIFY(!old.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QCOMPARE(_backend->requests().size(), 0);
    }

    void activeHeroWithoutViewModelSpins() {
        RiveAssetCache& cache = useCache(heroesFile(Json::array({artboard(QStringLiteral("Plain"), false)})));
        testing::waitFor(cache.prefetch());
        StoreSkinRive still(*_cache, {QStringLiteral("Plain"), false});
        QVERIFY(still.controller());
        StoreSkinRive active(*_cache, {QStringLiteral("Plain"), true});
        QVERIFY(!active.controller());
        QVERIFY(active.showsSpinner());
        QVERIFY(!active.isLoading());
        QCOMPARE(_backend->requests().size(), 0);
    }

    void aViewWithoutFileWaitsForOne() {
        _served = servedFile(QStringList{QStringLiteral("A")});
        RiveAssetCache& cache = useCache(std::nullopt);
        StoreSkinRive view(*_cache, {QStringLiteral("A")});
        QVERIFY(view.showsSpinner());
        QCOMPARE(_backend->requests().size(), 0);  // no file is no missing hero
        QVERIFY(testing::waitFor(cache.updateAssetsFromServer()));
        QVERIFY(view.controller());
    }

    // --- the framed avatar ------------------------------------------------------------------

    void avatarGeometry_data() {
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<qreal>("hero");
        QTest::newRow("header") << QSizeF(68, 51) << 96.0;
        QTest::newRow("challenge toast") << QSizeF(58, 44) << 82.0;
        QTest::newRow("battle history") << QSizeF(110, 82.5) << 145.92;
    }
    void avatarGeometry() {
        QFETCH(QSizeF, frame);
        QFETCH(qreal, hero);
        RiveAssetCache& cache = useCache(heroesFile(QStringList{QStringLiteral("A")}));
        testing::waitFor(cache.prefetch());
        HeroFields fields;
        fields.artboardName = QStringLiteral("A");
        AccountHeroFields owned;
        owned.hero = Hero(fields);
        AvatarProfile avatar(*_cache, {AccountHero(owned), frame, hero, true});
        avatar.show();
        const QRectF frameRect = avatar.frameRect();
        const QRectF heroRect = avatar.heroRect();
        QCOMPARE(frameRect.size(), frame);
        QCOMPARE(heroRect.size(), QSizeF(hero, hero));
        QCOMPARE(heroRect.bottom() - frameRect.bottom(), 18.0);
        QCOMPARE(heroRect.center().x(), frameRect.center().x());
        // Nothing cut off: both lie inside the view.
        QVERIFY(QRectF(avatar.rect()).contains(frameRect.united(heroRect).adjusted(0.5, 0.5, -0.5, -0.5)));
        StoreSkinRive* skin = avatar.skin();
        QVERIFY(skin);
        QCOMPARE(skin->params().artboardName, QStringLiteral("A"));
        QVERIFY(!skin->params().active);
        QVERIFY(!skin->params().stateMachineName);
        QVERIFY(skin->animationView()->isMirrored());
    }

    void avatarWithoutHeroSpins_data() {
        QTest::addColumn<bool>("withAccountHero");
        QTest::newRow("no equipped hero") << false;
        QTest::newRow("hero without artboard") << true;
    }
    void avatarWithoutHeroSpins() {
        QFETCH(bool, withAccountHero);
        useCache(heroesFile(QStringList{QStringLiteral("A")}));
        std::optional<AccountHero> equipped;
        if (withAccountHero) {
            AccountHeroFields owned;
            owned.hero = Hero(HeroFields{});
            equipped = AccountHero(owned);
        }
        AvatarProfile avatar(*_cache, {equipped, QSizeF(68, 51), 96, false});
        avatar.show();
        QVERIFY(!avatar.skin());
        QVERIFY(avatar.spinner());
        QCOMPARE(avatar.spinner()->size(), QSize(40, 40));
        QCOMPARE(avatar.spinner()->strokeWidth(), 2.0);
        QCOMPARE(_backend->requests().size(), 0);
        // The frame is drawn: copper inside the hexagon.
        const QImage picture = avatar.grab().toImage();
        const QPointF top = avatar.frameRect().center() - QPointF(0, avatar.frameRect().height() * 0.3);
        QVERIFY(picture.pixelColor(top.toPoint()).red() > 100);
    }
};

QTEST_MAIN(HeroViewsTest)
#include "tst_hero_views.moc"
