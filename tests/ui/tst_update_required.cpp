// The forced-update screen and its download button against the fake back end: the address
// lookup, the download with its progress and cancel into a private folder, and the start of the
// installer, which happens only for a file whose signature verifies (the check faked both ways).
#include "ui/settings/update_required_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "fake_backend.h"
#include "hostile_server.h"
#include "platform/code_signature.h"
#include "services/update_download_service.h"
#include "test_support.h"
#include "theme/colors.h"
#include "wait.h"
#include "widgets/download_latest_version_button.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Body length served whole when no stream is set, and the length a streamed reply declares by
// default. Progress fractions are measured against it: 250 of 1000 bytes is expected as 0.25.
constexpr qint64 kInstallerSize = 1000;
// Path on the fake back end where the installer is served. Its last segment is the file name the
// button is expected to give its local path.
const QString kInstallerPath = QStringLiteral("/downloads/kestrova-setup-2.13.0.exe");

// One shown snack bar as the messenger hook in init records it. The background is kept so tests
// can tell a plain notice from an error one.
struct Snack {
    QString text;
    QColor background;
};

}  // namespace

// Each slot runs between init and cleanup. These give it fresh services, a fake back end that
// serves the version lookup and the installer, installer hooks that record verify and launch
// calls, and a window whose snack bars are captured.
class UpdateRequiredTest : public QObject {
    Q_OBJECT
private:
    // Its path is handed to makeServices in every init. As a member it lives for the whole run, so
    // every test shares the same config folder.
    QTemporaryDir _config;
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<QWidget> _window;
    QList<Snack> _snacks;
    // How the next download is served: whole, or through a stream the test writes.
    std::shared_ptr<FakeStream> _download;
    // Length a streamed reply declares. Tests set -1 to serve a stream with no declared size, and
    // init puts it back to kInstallerSize.
    qint64 _downloadLength = kInstallerSize;
    // Answer of the faked signature check. It is false after init, so a test must set it before
    // any installer may launch.
    bool _verifies = false;
    // Failure kind the faked check reports while _verifies is false. init resets it to notTrusted.
    platform::CodeSignatureCheck::Failure _failure = platform::CodeSignatureCheck::Failure::notTrusted;
    // Return value of the faked launch hook. Setting it to false makes the service report that the
    // installer could not start.
    bool _launches = true;
    // Paths passed to the faked verify hook, in call order, so tests can count how often a press
    // checked the file.
    QStringList _verified;
    // Paths passed to the faked launch hook, in call order. An empty list proves no installer was
    // started.
    QStringList _launched;
    QString _installerFolder;  // the run's private folder, emptied after each test

    // Builds on the running back end's base URL, so it needs the _backend that init creates.
    QString installerUrl() const { return _backend->baseUrl() + kInstallerPath; }

    // Registers the lookup reply. Tests call it again after init to swap in other addresses or
    // names, and they rely on the later registration being the one served.
    void serveVersion(const Json& reply) {
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"), reply);
    }

    // The screen and its button each look the address up, so tests that create both expect 2 here.
    int versionRequests() const {
        return int(_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/")).size());
    }
    // Lets tests prove an existing or cancelled download is not fetched again, or that a vanished
    // one is.
    int downloadRequests() const { return int(_backend->requestsTo(QStringLiteral("GET"), kInstallerPath).size()); }

    // Keeps the order in which snacks were shown, so tests compare whole sequences rather than
    // membership.
    QStringList snackTexts() const {
        QStringList texts;
        for (const Snack& snack : _snacks)
            texts.append(snack.text);
        return texts;
    }

    // The button as the settings page places it, once it knows its address.
    DownloadLatestVersionButton* makeButton() {
        // These match the settings page's own params. The 220x42 box is what the button and its
        // progress bar must share, which the progress test checks by summing their heights to 42.
        DownloadLatestVersionButton::Params params;
        params.size = QSize(220, 42);
        params.labelSize = 16;
        params.backgroundColor = argb(0xFF55FB24);
        params.textColor = argb(0xFF190738);
        // Parented to the window, so cleanup's window reset deletes any button a test did not
        // delete itself.
        auto* button = new DownloadLatestVersionButton(_services->api, params, _window.get());
        button->show();
        // QTRY_VERIFY returns from the enclosing function on failure, which cannot compile in a
        // function that returns a pointer. The lambda gives it a void body to return from.
        [&] { QTRY_VERIFY(!button->isResolving()); }();
        // localPath is set only when an address resolved. Remembering its folder lets cleanup
        // empty it and cleanupTestCase remove it.
        if (button->localPath())
            _installerFolder = QFileInfo(*button->localPath()).absolutePath();
        return button;
    }

    // The same click starts a download, cancels a running one, or checks and launches a finished
    // one, depending on the button's state.
    void press(DownloadLatestVersionButton* button) { button->button()->click(); }

    // The install label appears only once the file is whole. With no stream set, the 1000-byte
    // body arrives at once.
    void downloadCompletely(DownloadLatestVersionButton* button) {
        press(button);
        QTRY_COMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
    }

private Q_SLOTS:
    // With a zero slide time, snack bars are shown without waiting on an animation, so
    // snackBarShown fires as soon as a notice is raised.
    void initTestCase() { SnackBarMessenger::setSlideMs(0); }

    // A started installer keeps its folder past the program's end; the test's installers start
    // nothing, so their folder goes.
    void cleanupTestCase() {
        // This runs once after all tests. _installerFolder holds the last folder learned from
        // makeButton or the service test, and it stays empty if none was learned.
        if (!_installerFolder.isEmpty())
            QDir(_installerFolder).removeRecursively();
    }

    // Order matters: the back end must be created before serveVersion, because installerUrl reads
    // its base URL.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
        // Default reply: build 90, a version name, and an address on this back end, so the button
        // resolves to kInstallerPath.
        serveVersion({{"build_number", 90},
                      {"latest_version_name", "2.13.0"},
                      {"latest_build_url", installerUrl().toStdString()}});
        // Clears the previous test's stream, so the whole body is served unless a test sets its
        // own stream.
        _download.reset();
        _downloadLength = kInstallerSize;
        // The handler reads _download and _downloadLength when a request arrives, not when it is
        // registered. A test can therefore set them after init, as long as it does so before
        // pressing.
        _backend->on(QStringLiteral("GET"), kInstallerPath, [this](const RecordedRequest&) {
            if (_download)
                return FakeReply::streamed(_download, 200, "application/octet-stream", _downloadLength);
            return FakeReply::text(QByteArray(kInstallerSize, 'x'), 200, "application/octet-stream");
        });
        _verifies = false;
        _failure = platform::CodeSignatureCheck::Failure::notTrusted;
        _launches = true;
        _verified.clear();
        _launched.clear();
        // Both hooks record the path they get. verify reads _verifies and _failure at call time,
        // so a test may change them up to the press that triggers the check.
        UpdateDownloadService::setInstallerHooks({
            .verify =
                [this](const QString& path) {
                    _verified.append(path);
                    if (_verifies)
                        return platform::CodeSignatureCheck{.verified = true};
                    return platform::CodeSignatureCheck{
                        .verified = false, .reason = "not signed by the publisher", .failure = _failure};
                },
            .launch =
                [this](const QString& path, const QString&) {
                    _launched.append(path);
                    return _launches;
                },
        });

        // The 1280x768 window hosts buttons and screens. Its messenger is the one their snack bars
        // reach, so taking it here captures them all.
        _window = std::make_unique<QWidget>();
        _window->resize(1280, 768);
        _window->show();
        _snacks.clear();
        SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get());
        // The background is read while the bar is still current. hideCurrent is then queued for
        // the next event-loop turn, so the following notice gets a bar of its own and is recorded
        // too.
        connect(messenger, &SnackBarMessenger::snackBarShown, this, [this, messenger](const QString& text) {
            _snacks.append({text, messenger->current()->background});
            QTimer::singleShot(0, messenger, &SnackBarMessenger::hideCurrent);
        });
    }

    // The window goes first, so buttons and screens, with any running download, are deleted before
    // the services they use.
    void cleanup() {
        _window.reset();
        _services.reset();
        // Only files are removed, hidden ones included, so leftover .part files go too. The folder
        // itself is left for cleanupTestCase.
        if (!_installerFolder.isEmpty())
            for (const QFileInfo& entry : QDir(_installerFolder).entryInfoList(QDir::Files | QDir::Hidden))
                QFile::remove(entry.absoluteFilePath());
        // Closing the stream ends any reply still waiting for bytes before the back end is
        // destroyed.
        if (_download)
            _download->close();
        _backend.reset();
        // An empty hook set puts the service back on its own check and launch. init installs the
        // test's hooks again for the next test.
        UpdateDownloadService::setInstallerHooks({});
    }

    // Rows for extractFileName: the last path segment, percent-decoded, or the fallback whenever
    // that name would be empty, a dot name, hold a separator once decoded, hold a colon, be a
    // device name or hold a control character.
    void fileNames_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        // The fallback expected for every rejected name.
        const QString fallback = QStringLiteral("kestrova-update.exe");
        QTest::newRow("plain") << "https://cdn.kestrova.gg/builds/kestrova-setup-2.13.0.exe"
                               << "kestrova-setup-2.13.0.exe";
        // The query and the fragment are dropped, leaving only the path's last segment.
        QTest::newRow("query and fragment") << "https://cdn.kestrova.gg/setup.exe?v=2#top"
                                            << "setup.exe";
        // Percent-decoding applies: %20 becomes a space, and the space is kept in the name.
        QTest::newRow("encoded space") << "https://cdn.kestrova.gg/setup%20novo.exe"
                                       << "setup novo.exe";
        QTest::newRow("ends in a slash") << "https://cdn.kestrova.gg/builds/" << fallback;
        QTest::newRow("no path") << "https://cdn.kestrova.gg" << fallback;
        QTest::newRow("empty") << "" << fallback;
        // %5C decodes to a backslash. A decoded separator anywhere in the name gives the fallback
        // rather than a path made of its parts.
        QTest::newRow("encoded backslash") << "https://cdn.kestrova.gg/..%5C..%5Cevil.exe" << fallback;
        QTest::newRow("encoded slash") << "https://cdn.kestrova.gg/a%2F..%2Fevil.exe" << fallback;
        // %2E%2E decodes to "..", which is rejected just as a plain dot is.
        QTest::newRow("dot dot") << "https://cdn.kestrova.gg/%2E%2E" << fallback;
        QTest::newRow("dot") << "https://cdn.kestrova.gg/." << fallback;
        // A colon in the name gives the fallback, even with an otherwise ordinary name before it.
        QTest::newRow("stream name") << "https://cdn.kestrova.gg/setup.exe:hidden" << fallback;
        // NUL is rejected as a device name even with an extension after it.
        QTest::newRow("device") << "https://cdn.kestrova.gg/NUL.exe" << fallback;
        // %0A decodes to a newline, and a control character anywhere gives the fallback.
        QTest::newRow("control character") << "https://cdn.kestrova.gg/a%0Ab.exe" << fallback;
    }

    // Calls the static function directly, with no back end or button involved.
    void fileNames() {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(UpdateDownloadService::extractFileName(url), name);
    }

    // The work needs no view: what the player is told arrives as notices.
    void theServiceWorksWithoutAView() {
        // Set so that the second press's check passes and the launch hook is reached.
        _verifies = true;
        QObject owner;
        auto* service = new UpdateDownloadService(_services->api, &owner, &owner);
        // Collects every notice the service emits, with its kind, to show that feedback arrives as
        // signals rather than as snack bars.
        QList<std::pair<QString, UpdateDownloadService::NoticeKind>> notices;
        connect(service, &UpdateDownloadService::notice, this,
                [&notices](const QString& text, UpdateDownloadService::NoticeKind kind) {
                    notices.append({text, kind});
                });
        // The address is resolved before any press, just as the button waits for it in makeButton.
        testing::waitFor(service->resolveLatestBuildUrl());
        QCOMPARE(service->buildUrl().value_or(QString()), installerUrl());
        // On a service with nothing downloaded, press fetches the file. waitFor blocks until that
        // work ends.
        testing::waitFor(service->press());
        QVERIFY(service->isDownloaded());
        // No button exists here, so the folder is recorded from the service for cleanup.
        _installerFolder = QFileInfo(*service->localPath()).absolutePath();
        // A second press on a finished download verifies it and then launches it.
        testing::waitFor(service->press());
        QCOMPARE(_launched, QStringList{*service->localPath()});
        // Only the completion notice arrives. A successful launch raises none, and with no view
        // nothing reaches the snack messenger.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first, QStringLiteral("Download concluido"));
        QCOMPARE(notices.first().second, UpdateDownloadService::NoticeKind::Plain);
        QVERIFY(_snacks.isEmpty());
    }

    void theButtonFindsItsAddress() {
        DownloadLatestVersionButton* button = makeButton();
        // The button takes its address from the lookup reply that init served.
        QCOMPARE(button->buildUrl().value_or(QString()), installerUrl());
        QCOMPARE(button->label(), QStringLiteral("BAIXAR NOVA VERSAO"));
        // The local file is named from the address's last segment, as in the plain row of
        // fileNames.
        QCOMPARE(QFileInfo(*button->localPath()).fileName(), QStringLiteral("kestrova-setup-2.13.0.exe"));
        // The bar stays hidden until a download begins.
        QVERIFY(!button->progressBar()->isVisible());
    }

    void theDownloadShowsItsProgressAndLandsInAPrivateFolder() {
        // A stream lets the test decide when bytes arrive, so intermediate progress can be
        // observed.
        _download = std::make_shared<FakeStream>();
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        // While downloading, the button shows the cancel label.
        QTRY_COMPARE(button->label(), QStringLiteral("CANCELAR DOWNLOAD"));
        QVERIFY(button->progressBar()->isVisible());
        // The button shrinks so that it and the bar together fill the 42 px box.
        QCOMPARE(button->button()->height() + button->progressBar()->height(), 42);
        // The button spans the box as the bar under it does, past the theme's 180 px cap.
        QCOMPARE(button->button()->width(), button->width());
        QCOMPARE(button->progressBar()->width(), button->width());
        // The request must reach the back end before writing, or the bytes would have no reply to
        // go to.
        QTRY_COMPARE(downloadRequests(), 1);
        // Kept: Qt's reply reports progress at most once per 100 ms of its own clock, which no test can step.
        QTest::qWait(150);
        _download->write(QByteArray(kInstallerSize / 4, 'a'));
        // 250 of the declared 1000 bytes gives 0.25.
        QTRY_COMPARE(button->progress(), 0.25);
        QTest::qWait(150);  // kept: see above
        _download->write(QByteArray(kInstallerSize / 4, 'b'));
        QTRY_COMPARE(button->progress(), 0.5);
        // The last 500 bytes complete the declared length, so the download finishes without the
        // stream being closed.
        _download->write(QByteArray(kInstallerSize / 2, 'c'));
        QTRY_COMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        // Progress returns to 0 and the bar hides once the file is whole.
        QCOMPARE(button->progress(), 0.0);
        QVERIFY(!button->progressBar()->isVisible());
        QCOMPARE(snackTexts(), QStringList{QStringLiteral("Download concluido")});
        // A completed download is a plain notice, not an error one.
        QCOMPARE(_snacks.first().background, feedback_colors::plain);

        const QFileInfo installer(*button->localPath());
        QVERIFY(installer.exists());
        QCOMPARE(installer.size(), kInstallerSize);
        // Finishing a download never starts the installer. Only a later press does.
        QVERIFY(_launched.isEmpty());
        // A folder of its own in the temporary folder, closed to everyone else.
        const QFileInfo folder(installer.absolutePath());
        // The folder's parent is the temporary folder, compared by canonical path so that
        // symlinked temp paths still match.
        QCOMPARE(QDir(folder.absolutePath()).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
        QVERIFY(folder.absoluteFilePath() != QDir(QDir::tempPath()).absolutePath());
        // No group or other permission bits may be set on the folder.
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    // With no declared size, no fraction can be computed. The bar shows but stays empty, and
    // closing the stream ends the download with whatever came.
    void aDownloadWithoutASizeShowsAnEmptyBar() {
        _download = std::make_shared<FakeStream>();
        // -1 makes the streamed reply declare no length.
        _downloadLength = -1;
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        QTRY_COMPARE(button->label(), QStringLiteral("CANCELAR DOWNLOAD"));
        _download->write(QByteArray(300, 'a'));
        // Kept: the bytes land in a buffered file and move no progress, so no event says they came.
        QTest::qWait(50);
        QCOMPARE(button->progress(), 0.0);
        QVERIFY(button->progressBar()->isVisible());
        _download->close();
        QTRY_COMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        // All 300 written bytes are kept.
        QCOMPARE(QFileInfo(*button->localPath()).size(), 300);
    }

    void aPressDuringTheDownloadCancelsIt() {
        _download = std::make_shared<FakeStream>();
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        QTRY_COMPARE(downloadRequests(), 1);
        // Kept: Qt's reply reports progress at most once per 100 ms of its own clock, which no test can step.
        QTest::qWait(150);
        _download->write(QByteArray(100, 'a'));
        // Waiting for progress confirms that bytes reached the file before the file checks below.
        QTRY_VERIFY(button->progress() > 0);
        // Until it is whole, the download is kept aside, never under the installer's name.
        const QString path = *button->localPath();
        QVERIFY(!QFile::exists(path));
        QVERIFY(QFile::exists(path + QStringLiteral(".part")));
        // A press while downloading cancels the download instead of starting another.
        press(button);
        QTRY_COMPARE(button->label(), QStringLiteral("BAIXAR NOVA VERSAO"));
        QCOMPARE(snackTexts(), QStringList{QStringLiteral("Download cancelado")});
        // Cancelling removes the partial file and leaves the button idle, as though nothing had
        // been fetched.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        QCOMPARE(button->progress(), 0.0);
        QVERIFY(!button->isDownloaded());
    }

    // A server that sends its head and a little, then nothing: once nothing has come for the
    // deadline the download fails and its part goes.
    void aDownloadThatStallsFailsAndLeavesNoFile() {
        // Only stallAfter is set. The other hook members are left unset for this test.
        UpdateDownloadService::InstallerHooks hooks;
        hooks.stallAfter = 300ms;
        UpdateDownloadService::setInstallerHooks(hooks);
        _download = std::make_shared<FakeStream>();
        // Captures the log so the failure's stated reason can be checked.
        LogCapture log;
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        QTRY_COMPARE(downloadRequests(), 1);
        // After these 100 bytes the stream stays open but silent, so the 300 ms deadline expires.
        _download->write(QByteArray(100, 'a'));
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Nao foi possivel baixar a nova versao.")});
        // The log names the deadline in its message.
        QVERIFY(log.containsText(QStringLiteral("Update download failed: nothing received for 300 ms")));
        QCOMPARE(button->label(), QStringLiteral("BAIXAR NOVA VERSAO"));
        // Neither the partial file nor the final file may remain.
        QVERIFY(!QFile::exists(*button->localPath() + QStringLiteral(".part")));
        QVERIFY(!QFile::exists(*button->localPath()));
        QVERIFY(!button->isDownloaded());
    }

    // The deadline runs between bytes: a download that takes longer than it in all, but never
    // waits that long for its next bytes, finishes.
    void aSlowDownloadThatKeepsComingFinishes() {
        UpdateDownloadService::InstallerHooks hooks;
        // A 1500 ms deadline sits well above the 100 ms gaps below but under the 3 s the whole
        // download takes.
        hooks.stallAfter = 1500ms;
        UpdateDownloadService::setInstallerHooks(hooks);
        _download = std::make_shared<FakeStream>();
        _downloadLength = -1;
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        QTRY_COMPARE(downloadRequests(), 1);
        // 30 pieces of 10 bytes each, 300 bytes in all, with about 100 ms between them.
        for (int piece = 0; piece < 30; ++piece) {
            _download->write(QByteArray(10, 'a'));
            // Kept: the server paces its bytes, 3 s in all, each well within the deadline.
            QTest::qWait(100);
        }
        // With no declared length, only closing the stream ends the download.
        _download->close();
        QTRY_COMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        QCOMPARE(QFileInfo(*button->localPath()).size(), 300);
        QCOMPARE(snackTexts(), QStringList{QStringLiteral("Download concluido")});
    }

    // Past the size cap: a declared length is refused before a byte is kept, a stream without one
    // is cut where it passes the cap; either way nothing of it stays.
    void aDownloadOverTheCapIsRefused_data() {
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<int>("written");
        // A declared 4 MiB is far over the 8 KiB cap, so the download is refused on its head and
        // nothing is written.
        QTest::newRow("declared over the cap") << qint64(4 * 1024 * 1024) << 0;
        // With no declared length, three pieces of 4096 bytes are sent. After two, the total is
        // 8192, exactly the cap; the third makes 12288 and passes it.
        QTest::newRow("a stream that passes it") << qint64(-1) << 3 * 4096;
    }
    void aDownloadOverTheCapIsRefused() {
        QFETCH(qint64, declared);
        QFETCH(int, written);
        UpdateDownloadService::InstallerHooks hooks;
        // The cap is 8192 bytes.
        hooks.maxBytes = 8 * 1024;
        UpdateDownloadService::setInstallerHooks(hooks);
        _download = std::make_shared<FakeStream>();
        _downloadLength = declared;
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        QTRY_COMPARE(downloadRequests(), 1);
        // This loop does not run for the declared row, whose written count is 0.
        for (int sent = 0; sent < written; sent += 4096) {
            _download->write(QByteArray(4096, 'a'));
            // Kept: the pieces go out apart, as a network gives them, so the cap is passed by a
            // later piece rather than in the first read.
            QTest::qWait(20);
        }
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Nao foi possivel baixar a nova versao.")});
        QCOMPARE(button->label(), QStringLiteral("BAIXAR NOVA VERSAO"));
        QVERIFY(!QFile::exists(*button->localPath()));
        QVERIFY(!QFile::exists(*button->localPath() + QStringLiteral(".part")));
        QVERIFY(!button->isDownloaded());
    }

    // Only https is fetched (http on this machine only): another address is never asked for.
    void anAddressThatIsNotHttpsIsNeverFetched_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("http elsewhere") << QStringLiteral("http://example.com/kestrova-setup.exe");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/kestrova-setup.exe");
        QTest::newRow("a file") << QStringLiteral("file:///tmp/kestrova-setup.exe");
        // Each of the helper's addresses adds a row named by its own label.
        for (const HostileAddress& hostile : hostileAddresses())
            QTest::newRow(hostile.what) << hostile.address;
    }
    void anAddressThatIsNotHttpsIsNeverFetched() {
        QFETCH(QString, url);
        // The lookup reply carries the row's address as the installer address.
        serveVersion(
            {{"build_number", 90}, {"latest_version_name", "2.13.0"}, {"latest_build_url", url.toStdString()}});
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        // The press fails with the generic download error, and no partial file is created.
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Nao foi possivel baixar a nova versao.")});
        QVERIFY(!button->isDownloaded());
        QVERIFY(!QFile::exists(*button->localPath() + QStringLiteral(".part")));
    }

    // The installer's address may lead on only where an address itself may: to the back end's
    // own address, not to a listener on another port of this machine, which hears nothing.
    void aRedirectIsFollowedOnlyWithinTheRule_data() {
        // false sends the redirect to the back end's own installer path. true sends it to a
        // listener on another port of this machine.
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("to the back end") << false;
        QTest::newRow("to another port") << true;
    }
    void aRedirectIsFollowedOnlyWithinTheRule() {
        QFETCH(bool, elsewhere);
        // The listener would answer /setup.exe. The test asserts it receives no request at all.
        HostileServer listener;
        listener.on(QStringLiteral("/setup.exe"), HostileReply::json("{}"));
        const QString target =
            elsewhere ? listener.url(QStringLiteral("/setup.exe")) : _backend->baseUrl() + kInstallerPath;
        // The advertised address is an old path on the back end, and it answers only with a
        // redirect.
        serveVersion({{"build_number", 90},
                      {"latest_version_name", "2.13.0"},
                      {"latest_build_url", (_backend->baseUrl() + QStringLiteral("/old/setup.exe")).toStdString()}});
        // A 302 whose Location is the row's target.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/old/setup.exe"), [target](const RecordedRequest&) {
            FakeReply moved = FakeReply::text({}, 302);
            moved.extraHeaders.append({"Location", target.toUtf8()});
            return moved;
        });
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        // Within the back end, the redirect is followed to kInstallerPath and the full 1000 bytes
        // arrive.
        if (!elsewhere) {
            QTRY_COMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
            QCOMPARE(QFileInfo(*button->localPath()).size(), kInstallerSize);
            return;
        }
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Nao foi possivel baixar a nova versao.")});
        // The refused redirect never reaches the other port.
        QVERIFY(listener.requests().isEmpty());
        QVERIFY(!QFile::exists(*button->localPath() + QStringLiteral(".part")));
        QVERIFY(!button->isDownloaded());
    }

    void aFailedDownloadLeavesNoFile() {
        // Replaces init's installer handler so the download is answered with a 503.
        _backend->on(QStringLiteral("GET"), kInstallerPath,
                     [](const RecordedRequest&) { return FakeReply::text("indisponível", 503); });
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Nao foi possivel baixar a nova versao.")});
        QCOMPARE(button->label(), QStringLiteral("BAIXAR NOVA VERSAO"));
        // A failed download leaves no file under the installer's name.
        QVERIFY(!QFile::exists(*button->localPath()));
    }

    void aVerifiedInstallerStarts() {
        _verifies = true;
        DownloadLatestVersionButton* button = makeButton();
        downloadCompletely(button);
        const QString path = *button->localPath();
        // Downloading alone never triggers the signature check.
        QVERIFY(_verified.isEmpty());
        press(button);
        // The press checks once and then launches that same path.
        QTRY_COMPARE(_launched, QStringList{path});
        QCOMPARE(_verified, QStringList{path});
        // The button leaves its starting state after the launch and returns to the install label.
        QTRY_VERIFY(!button->isStarting());
        QCOMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        // Launching reuses the file, so no second download is made.
        QCOMPARE(downloadRequests(), 1);
    }

    void anUnverifiedInstallerIsNeverStarted_data() {
        using Failure = platform::CodeSignatureCheck::Failure;
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("not checked here")
            << Failure::notChecked
            << QStringLiteral(
                   "O instalador não foi iniciado: a assinatura digital dele não pôde ser verificada "
                   "neste sistema.");
        QTest::newRow("not signed") << Failure::notSigned
                                    << QStringLiteral(
                                           "O instalador não foi iniciado: o arquivo não tem assinatura digital.");
        QTest::newRow("not trusted")
            << Failure::notTrusted
            << QStringLiteral("O instalador não foi iniciado: a assinatura digital dele não é confiável.");
        QTest::newRow("someone else's") << Failure::otherSigner
                                        << QStringLiteral(
                                               "O instalador não foi iniciado: ele não foi assinado por Kestrova.");
    }

    // The player is told why, in red; the download stays and the next press checks it again.
    void anUnverifiedInstallerIsNeverStarted() {
        QFETCH(platform::CodeSignatureCheck::Failure, failure);
        QFETCH(QString, text);
        // _verifies stays false from init, so the check fails with this row's kind.
        _failure = failure;
        DownloadLatestVersionButton* button = makeButton();
        downloadCompletely(button);
        const QString path = *button->localPath();
        // The completion snack is awaited and then cleared, so only the refusal is compared next.
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Download concluido")});
        _snacks.clear();
        press(button);
        QTRY_COMPARE(snackTexts(), QStringList{text});
        // A refusal uses the error background.
        QCOMPARE(_snacks.first().background, feedback_colors::error);
        QCOMPARE(_verified, QStringList{path});
        QVERIFY(_launched.isEmpty());
        QVERIFY(!button->isStarting());
        QCOMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        // The refused file stays in place for the next press.
        QVERIFY(QFile::exists(path));

        // A second press checks the same file again, gives the same message, and neither downloads
        // nor launches.
        press(button);
        QTRY_COMPARE(_verified, (QStringList{path, path}));
        QTRY_COMPARE(snackTexts(), (QStringList{text, text}));
        QCOMPARE(downloadRequests(), 1);
        QVERIFY(_launched.isEmpty());
    }

    void anInstallerThatWillNotStartSaysSo() {
        // The check passes, but the launch hook reports failure.
        _verifies = true;
        _launches = false;
        DownloadLatestVersionButton* button = makeButton();
        downloadCompletely(button);
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Download concluido")});
        _snacks.clear();
        press(button);
        // A failed launch gets its own error message, distinct from the refusal messages.
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Não foi possível iniciar o instalador.")});
        QCOMPARE(_snacks.first().background, feedback_colors::error);
        // The launch was attempted once, with the installer's path.
        QCOMPARE(_launched, QStringList{*button->localPath()});
        QCOMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
    }

    // Without the test's check, this platform's own answers: nothing is verified off Windows.
    void thePlatformCheckVerifiesNothingHere() {
#ifdef Q_OS_WIN
        // On Windows the platform check looks at real signatures, so this expectation does not
        // hold there.
        QSKIP("Windows checks real signatures");
#endif
        // Only launch is hooked. The unset verify member leaves the service's check to the
        // platform, and the test expects the outcome to match the direct call.
        UpdateDownloadService::setInstallerHooks({.launch = [this](const QString& path, const QString&) {
            _launched.append(path);
            return true;
        }});
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("setup.exe"));
        // An empty file is enough, since the check here reports notChecked whatever the content.
        QFile(file).open(QIODevice::WriteOnly);
        // The direct call shows what the platform answers here: not verified, with the notChecked
        // kind.
        const platform::CodeSignatureCheck check = platform::checkCodeSignature(file.toStdString(), "Kestrova");
        QVERIFY(!check.verified);
        QCOMPARE(check.failure, platform::CodeSignatureCheck::Failure::notChecked);
        DownloadLatestVersionButton* button = makeButton();
        downloadCompletely(button);
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Download concluido")});
        _snacks.clear();
        press(button);
        // The message comes from unverifiedInstallerText for that same failure, which ties the
        // button's refusal to the platform's answer.
        QTRY_COMPARE(snackTexts(), QStringList{UpdateDownloadService::unverifiedInstallerText(check.failure)});
        QCOMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        QVERIFY(_launched.isEmpty());
    }

    void aVanishedInstallerIsDownloadedAgain() {
        DownloadLatestVersionButton* button = makeButton();
        downloadCompletely(button);
        // The finished file is deleted behind the button's back.
        QFile::remove(*button->localPath());
        press(button);
        // A press on a missing file downloads it again instead of verifying it, which makes two
        // requests in all.
        QTRY_COMPARE(downloadRequests(), 2);
        QTRY_COMPARE(button->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        // The check never runs on that press.
        QVERIFY(_verified.isEmpty());
    }

    void withoutAnAddressThereIsNothingToDownload() {
        // A null address leaves the button with nothing to fetch.
        serveVersion({{"build_number", 90}, {"latest_version_name", "2.13.0"}, {"latest_build_url", nullptr}});
        DownloadLatestVersionButton* button = makeButton();
        QVERIFY(!button->buildUrl().has_value());
        press(button);
        QTRY_COMPARE(snackTexts(), QStringList{QStringLiteral("Link de download indisponivel.")});
        // The press looks the address up again before saying none is available, so the lookup is
        // made twice and the download never.
        QCOMPARE(versionRequests(), 2);
        QCOMPARE(downloadRequests(), 0);
    }

    void aFailedLookupSaysSo() {
        // An error reply whose detail text the button shows first.
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"), {{"detail", "Fora do ar."}},
                         500);
        // The button is owned by the window, so it needs no pointer kept here.
        makeButton();
        // Two snacks arrive in order: the server's detail, then the button's own lookup failure
        // message.
        QTRY_COMPARE(snackTexts(), (QStringList{QStringLiteral("Fora do ar."),
                                                QStringLiteral("Nao foi possivel buscar o link de atualizacao.")}));
        QCOMPARE(_snacks.first().background, feedback_colors::error);
    }

    void aButtonGoneMidDownloadLeavesNothingBehind() {
        _download = std::make_shared<FakeStream>();
        DownloadLatestVersionButton* button = makeButton();
        press(button);
        QTRY_COMPARE(downloadRequests(), 1);
        // Kept: Qt's reply reports progress at most once per 100 ms of its own clock, which no test can step.
        QTest::qWait(150);
        _download->write(QByteArray(100, 'a'));
        // Progress confirms a partial file exists before the button is deleted.
        QTRY_VERIFY(button->progress() > 0);
        const QString folder = QFileInfo(*button->localPath()).absolutePath();
        // Deleting the button mid-download must abort the request.
        delete button;
        // The fake stream closes once the client drops the request.
        QTRY_VERIFY(!_download->isOpen());
        // Both the partial and the final file are gone from the private folder.
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A download finished on one visit to the settings is offered at once on the next.
    void aLaterVisitOffersTheFinishedDownload() {
        DownloadLatestVersionButton* first = makeButton();
        // The first button downloads the whole file, and it is then deleted.
        downloadCompletely(first);
        delete first;
        DownloadLatestVersionButton* later = makeButton();
        // A later button finds the file already at its local path and offers to install at once,
        // with no second request.
        QCOMPARE(later->label(), QStringLiteral("INSTALAR NOVA VERSAO"));
        QCOMPARE(downloadRequests(), 1);
    }

    void theScreenNamesTheVersionAndGivesItsAddressToTheButton() {
        // The screen is parented to the window, so cleanup deletes it.
        auto* screen = new UpdateRequiredScreen(*_services, _window.get());
        screen->resize(1280, 768);
        screen->show();
        // The name comes from the screen's own lookup.
        QTRY_COMPARE(screen->latestVersionName(), QStringLiteral("2.13.0"));
        QCOMPARE(screen->latestBuildUrl().value_or(QString()), installerUrl());
        // The version text holds the name inside a span.
        QVERIFY(screen->versionText()->text().contains(QStringLiteral(">2.13.0</span> já está disponível.")));
        // Once for the texts, once by the button, which is made before the screen has the address.
        QTRY_COMPARE(versionRequests(), 2);
        // The button resolves on its own lookup, as the existing comment above says.
        QTRY_VERIFY(!screen->downloadButton()->isResolving());
        QCOMPARE(screen->downloadButton()->buildUrl().value_or(QString()), installerUrl());
        // The screen sizes its button to 420x64, and the inner button fills it.
        QCOMPARE(screen->downloadButton()->size(), QSize(420, 64));
        QCOMPARE(screen->downloadButton()->button()->size(), QSize(420, 64));
    }

    void aVersionWithoutNameShowsNothingInItsPlace_data() {
        QTest::addColumn<Json>("reply");
        // latest_version_name present but null.
        QTest::newRow("null") << Json{{"latest_version_name", nullptr}};
        // latest_version_name missing from the reply altogether.
        QTest::newRow("absent") << Json{{"build_number", 90}};
    }

    void aVersionWithoutNameShowsNothingInItsPlace() {
        QFETCH(Json, reply);
        // The address, read after the name, shows that the screen has taken the reply.
        Json withAddress = reply;
        // The address is added to either reply.
        withAddress["latest_build_url"] = installerUrl().toStdString();
        serveVersion(withAddress);
        auto* screen = new UpdateRequiredScreen(*_services, _window.get());
        // Waiting on the address rather than the text avoids reading the text before the reply is
        // taken.
        QTRY_COMPARE(screen->latestBuildUrl(), std::optional<QString>(installerUrl()));
        const QString text = screen->versionText()->text();
        // A null name is not printed as the word null.
        QVERIFY(!text.contains(QStringLiteral("null")));
        // The span is left empty, and the rest of the sentence still shows.
        QVERIFY(text.contains(QStringLiteral("\"></span> já está disponível.")));
    }

    void theRouteOpensTheScreen() {
        const RouteDef* def = nullptr;
        // The loop keeps the last route with this name if more than one matches.
        for (const RouteDef& route : AppRouter::routes())
            if (route.name == QLatin1String("UpdateRequiredRoute"))
                def = &route;
        QVERIFY(def != nullptr);
        // RouteData is filled as the router would fill it for this route, with the test's services
        // and router.
        RouteData data;
        data.def = def;
        data.route = UpdateRequiredRoute();
        data.router = &_services->router;
        data.services = _services.get();
        // The builder's page is owned here, so it can be destroyed before cleanup resets the
        // services.
        std::unique_ptr<QWidget> page(def->builder(data));
        QVERIFY(qobject_cast<UpdateRequiredScreen*>(page.get()) != nullptr);
        // As on the screen test, the page and its button each look the address up.
        QTRY_COMPARE(versionRequests(), 2);
        QTRY_VERIFY(!qobject_cast<UpdateRequiredScreen*>(page.get())->downloadButton()->isResolving());
        // The page's own read may still be on its way: it ends before the services go.
        page.reset();
        settleRequests(*_services);
    }
};

// QTEST_MAIN supplies main and runs every private slot in order. The moc include is needed because
// this class with Q_OBJECT is declared in the .cpp file.
QTEST_MAIN(UpdateRequiredTest)
#include "tst_update_required.moc"
