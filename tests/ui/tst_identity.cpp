// The identity verification dialog polling on a stepped clock, the social link flows with the
// browser faked, and the trusted-user page, all against the fake back end over real HTTP.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/qr_code.h"
#include "core/url_launcher.h"
#include "demo_identity.h"
#include "demo_world.h"
#include "double_press.h"
#include "manual_clock.h"
#include "models/api/account.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/identity/kyc_verification_dialog.h"
#include "ui/identity/social_links_section.h"
#include "ui/identity/trusted_user_screen.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "world_test.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <qrencode.h>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Several buttons under one parent can share an object name, so this returns the first one visible
// relative to `parent` and skips hidden ones. It returns null when `parent` is null or no shown
// button has that name, so callers can pass a lookup that may itself have failed.
VantorAuraElevatedButton* buttonIn(QWidget* parent, const QString& name) {
    if (parent == nullptr)
        return nullptr;
    for (auto* button : parent->findChildren<VantorAuraElevatedButton*>(name))
        if (button->isVisibleTo(parent))
            return button;
    return nullptr;
}

// These tests treat a button as pressable only when it exists and its params hold an `onPressed`
// callback. A button that is shown but has no callback counts as inactive.
bool isActive(VantorAuraElevatedButton* button) {
    return button != nullptr && bool(button->params().onPressed);
}

// The cards' figures as the page shows them. Cards built on a page already on screen show a turn
// later (a queued call), so that turn runs first.
QStringList shownProgress(QWidget* screen) {
    QCoreApplication::processEvents();
    QStringList shown;
    // `findChildren` searches the whole subtree in child order. That order is the order the
    // expected lists in `trustedUser_data` are written in, so reordering the cards would break
    // those rows.
    for (QWidget* view : screen->findChildren<QWidget*>(QStringLiteral("progress")))
        if (view->isVisibleTo(screen))
            shown.append(view->property("text").toString());
    return shown;
}

// Where the verification's result lands once the dialog has closed.
using KycOutcome = std::shared_ptr<std::optional<bool>>;

}  // namespace

// Each test starts signed in, with a new stepped clock, and with the URL launcher replaced by a
// handler that records each address and answers `_browserWorks`. Timers on the dialog and the
// section fall due only when a test calls `advance`.
class IdentityTest : public WorldTest {
    Q_OBJECT
private:
    // A new clock is built in `init` and dropped in `cleanup`. Widgets receive only its raw
    // pointer, so it has to outlive everything the world shows.
    std::unique_ptr<ManualClock> _clock;
    // This is shared with the coroutine started in `openKyc`. It holds an empty optional until the
    // dialog closes, then holds the verification's result.
    KycOutcome _kycResult;
    // Every address handed to the launcher, in order, including addresses the handler then reports
    // as not opened.
    QList<QUrl> _opened;
    // The launcher handler returns this value. `linkFails` sets it to false to make opening the
    // browser fail while the address is still recorded.
    bool _browserWorks = true;

    // The demo's identity data behind the fake back end. Tests set `kycStatuses`,
    // `linkAfterChecks` and `trustedData` on it to steer the replies.
    DemoIdentity& identity() const { return *DemoIdentity::of(_world.backend()); }
    Account demoAccount() const { return Account::fromJson(_world.demo().account); }
    // Paths are given without the `/api/v1` prefix, which is added here. For example,
    // `requests("POST", "/x/disconnect/")` counts posts to `/api/v1/x/disconnect/`.
    qsizetype requests(const char* method, const QString& path) const {
        return _world.backend().requestsTo(QString::fromLatin1(method), QStringLiteral("/api/v1") + path).size();
    }
    // These count requests for account 1, the id in the paths these tests poll and start against.
    qsizetype statusReads() const { return requests("GET", QStringLiteral("/accounts/1/kyc_status/")); }
    qsizetype starts() const { return requests("POST", QStringLiteral("/accounts/1/kyc_start/")); }

    void showApp() {
        _world.showApp();
        // The `QTRY_` macros `return` from the function they sit in when they fail, so they are
        // wrapped in a lambda that can return on its own.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
    }

    // Opens the verification on the stepped clock; its result lands in _kycResult.
    KycVerificationDialog* openKyc() {
        showApp();
        // The coroutine keeps its own copy of this pointer, so its final write lands in live
        // memory even after the test has moved on.
        auto result = std::make_shared<std::optional<bool>>();
        _kycResult = result;
        // The arguments are passed as parameters, not captures. The temporary lambda object dies
        // at the end of this statement, while parameters are copied into the coroutine frame. The
        // returned task is discarded, so the coroutine runs until it first waits and is resumed by
        // its awaited calls.
        [](AppServices& services, Account account, Clock* clock, KycOutcome into) -> QCoro::Task<> {
            const bool approved = co_await openKycVerification(
                services, std::move(account), QStringLiteral("VERIFICAÇÃO DE IDENTIDADE"), kKycInstruction, clock);
            *into = approved;
        }(_world.services(), demoAccount(), _clock.get(), result);
        // The dialog is looked up by type anywhere under the main window. It can be null, and
        // callers check for that where it matters.
        auto* dialog = _world.app()->window()->findChild<KycVerificationDialog*>();
        if (dialog != nullptr)
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!dialog->isLoading(), 30000); }();
        return dialog;
    }

    // The section on the profile's route, on the stepped clock.
    SocialLinksSection* openSection() {
        // The clock pointer and a copy of the account are captured because the builder runs later,
        // when the route is navigated to.
        ManualClock* clock = _clock.get();
        const Account account = demoAccount();
        // The profile route's page is replaced by a bare widget holding only the section, built on
        // the stepped clock.
        router().setPageBuilder(ProfileRoute::kName, [clock, account](const RouteData& data) {
            auto* page = new QWidget;
            auto* section = new SocialLinksSection(*data.services, {.clock = clock}, page);
            section->setAccount(account);
            return page;
        });
        showApp();
        // Navigation to the profile is awaited, so the section exists before it is looked up.
        testing::waitFor(router().navigate(AppRouter::dashboardPath(ProfileRoute::kName)));
        // `findChild` searches recursively, so this finds the section inside the route's page. It
        // is null if the page was not built.
        return _world.app()->findChild<SocialLinksSection*>();
    }

    // Steps the clock by one check interval and waits for that check's reply.
    void nextCheck(SocialLinksSection* section) {
        // Both spies are attached before the clock moves, so a reply that arrives at once is still
        // counted.
        QSignalSpy checked(section, &SocialLinksSection::statusChecked);
        QSignalSpy ended(section, &SocialLinksSection::linkFlowEnded);
        _clock->advance(SocialLinksSection::kCheckInterval);
        // Any of three outcomes ends the wait: a check answered, the flow ended, or linking
        // stopped. The check that ends a flow therefore cannot leave this hanging.
        QTRY_VERIFY_WITH_TIMEOUT(checked.size() > 0 || ended.size() > 0 || !section->isLinking(), 30000);
    }

private Q_SLOTS:
    // The theme is installed once for the whole run. With a slide of 0 ms, snacks show without an
    // animated delay before `snackTexts` reads them.
    void initTestCase() {
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        // The world starts before the clock is created, and the launcher handler is set last. The
        // handler reads `_browserWorks` at call time, so a test can change it after `init`.
        _world.startSignedIn();
        _clock = std::make_unique<ManualClock>();
        _opened.clear();
        _browserWorks = true;
        // The handler captures `this`, so it is cleared in `cleanup` before anything else.
        url_launcher::setHandler([this](const QUrl& url) {
            _opened.append(url);
            return _browserWorks;
        });
    }
    void cleanup() {
        // The clock is reset only after the world has stopped, because the widgets that world
        // built were given its raw pointer.
        url_launcher::setHandler({});
        _world.stop();
        _clock.reset();
    }

    // --- identity verification ---------------------------------------------------------------

    // The QR code's modules are the encoder's own for the address; the first read comes 5 s
    // later; approval closes the dialog with true and nothing runs afterwards.
    void kycApproved() {
        // The demo answers the verification from this list. Here approval comes only after a first
        // poll that leaves the dialog open, and the test ends with exactly two status reads.
        identity().kycStatuses = {QStringLiteral("CREATED"), QStringLiteral("APPROVED")};
        KycVerificationDialog* dialog = openKyc();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->status(), QStringLiteral("CREATED"));
        QCOMPARE(*dialog->verificationUrl(), identity().verificationUrl(1));
        const QImage shown = dialog->qrImage();
        const QByteArray address = dialog->verificationUrl()->toUtf8();
        // The same address is encoded with version 0 (let the library choose) and level M. The
        // shown image is then compared with it module by module.
        QRcode* expected = QRcode_encodeString8bit(address.constData(), 0, QR_ECLEVEL_M);
        QVERIFY(expected != nullptr);
        // The pixel size of one module is the image width divided by the module count, assuming
        // the image has no margin. For example, 290 px over 29 modules gives 10 px.
        const int module = shown.width() / expected->width;
        QVERIFY(module >= 1);
        int wrong = 0;
        for (int y = 0; y < expected->width; ++y)
            for (int x = 0; x < expected->width; ++x) {
                // Each module is sampled at its centre pixel, and gray below 128 counts as dark.
                // In libqrencode's output, the lowest bit of each byte marks a dark module.
                const bool dark = qGray(shown.pixel(x * module + module / 2, y * module + module / 2)) < 128;
                wrong += dark != bool(expected->data[y * expected->width + x] & 1);
            }
        // The code is freed before the comparison, because a failing `QCOMPARE` returns from the
        // test at once.
        QRcode_free(expected);
        QCOMPARE(wrong, 0);

        // Stepping 4999 ms and then 1 ms brackets the 5 s delay exactly: nothing has started at
        // 4999 ms, and the read starts on the last millisecond.
        _clock->advance(4999ms);
        QCOMPARE(requestsUnderWay(QStringLiteral("/kyc_status/")), 0);
        QCOMPARE(statusReads(), 0);
        QSignalSpy polled(dialog, &KycVerificationDialog::polled);
        _clock->advance(1ms);
        QTRY_COMPARE_WITH_TIMEOUT(polled.size(), 1, 30000);
        QVERIFY(!_kycResult->has_value());
        _clock->advance(5s);
        QTRY_VERIFY_WITH_TIMEOUT(_kycResult->has_value(), 30000);
        QCOMPARE(**_kycResult, true);
        // Approval leaves no timers, so the 30 s step that follows cannot start a third read.
        QCOMPARE(_clock->activeTimers(), 0);
        _clock->advance(30s);
        QCOMPARE(statusReads(), 2);
    }

    void kycEndings_data() {
        // Each row gives the status the read returns, whether polling should go on, the button
        // expected in the final view, and that view's frame width. Declined is the only row with
        // the narrow 400 px frame.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("polling");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("width");
        QTest::newRow("declined") << "DECLINED" << false << "openDiscord" << 400;
        QTest::newRow("expired") << "EXPIRED" << false << "retry" << 800;
        QTest::newRow("abandoned") << "ABANDONED" << false << "retry" << 800;
        QTest::newRow("unknown status") << "UNDER_REVIEW" << true << "close" << 800;
    }
    // A final status stops the poll and shows its view; an unknown one hides the code only.
    void kycEndings() {
        QFETCH(QString, status);
        QFETCH(bool, polling);
        QFETCH(QString, button);
        QFETCH(int, width);
        identity().kycStatuses = {status};
        KycVerificationDialog* dialog = openKyc();
        QSignalSpy polled(dialog, &KycVerificationDialog::polled);
        // One 5 s step brings the first read, which returns the row's status.
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(polled.size(), 1, 30000);
        QCOMPARE(dialog->status(), status);
        QCOMPARE(dialog->isPolling(), polling);
        // The QR image is gone in every row, including the unknown status that keeps polling.
        QVERIFY(dialog->qrImage().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(buttonIn(dialog->frame(), button) != nullptr, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->frame()->surface()->width(), width, 30000);
        _clock->advance(5s);
        // Checked right after the step: only a dialog still polling has a second read under way.
        // The QTRY on the next line then waits for that read to be counted.
        QCOMPARE(requestsUnderWay(QStringLiteral("/kyc_status/")), polling ? 1 : 0);
        QTRY_COMPARE_WITH_TIMEOUT(statusReads(), polling ? 2 : 1, 30000);
        // None of these endings closes the dialog, so no result has landed.
        QVERIFY(!_kycResult->has_value());
    }

    // "TENTAR NOVAMENTE" starts a new verification with a new address and a new poll.
    void kycRetryAfterExpiry() {
        identity().kycStatuses = {QStringLiteral("EXPIRED")};
        KycVerificationDialog* dialog = openKyc();
        QSignalSpy polled(dialog, &KycVerificationDialog::polled);
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(polled.size(), 1, 30000);
        // The list is switched only after the expired read, so the retried verification's reads
        // answer `CREATED`.
        identity().kycStatuses = {QStringLiteral("CREATED")};
        QTRY_VERIFY_WITH_TIMEOUT(buttonIn(dialog->frame(), QStringLiteral("retry")) != nullptr, 30000);
        click(buttonIn(dialog->frame(), QStringLiteral("retry")));
        // A retry posts a second start, and the demo gives the second start its own address,
        // number 2.
        QTRY_COMPARE_WITH_TIMEOUT(starts(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->status(), QStringLiteral("CREATED"), 30000);
        QCOMPARE(*dialog->verificationUrl(), identity().verificationUrl(2));
        QVERIFY(!dialog->qrImage().isNull());
        QVERIFY(dialog->isPolling());
    }

    void kycStartReplies_data() {
        // Each row gives a raw start reply and its HTTP status, then the status and polling the
        // dialog should end on. An empty status means the reply decided nothing.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("polling");
        QTest::newRow("no flag counts as false")
            << QByteArray(R"({"verification_url":"https:\/\/verify.example\/s\/1","status":null})") << 200 << "CREATED"
            << true;
        QTest::newRow("resubmission")
            << QByteArray(
                   R"({"requires_profile_update":false,"verification_url":"https:\/\/verify.example\/s\/1","status":"RESUBMISSION"})")
            << 200 << "RESUBMISSION" << true;
        QTest::newRow("flag not boolean") << QByteArray(R"({"requires_profile_update":"no"})") << 200 << "" << false;
        QTest::newRow("status not text") << QByteArray(R"({"requires_profile_update":false,"status":5})") << 200 << ""
                                         << false;
        QTest::newRow("incomplete profile")
            << QByteArray(
                   R"({"detail":"É necessário preencher o nome e sobrenome para iniciar a verificação de identidade."})")
            << 400 << "LACK_INFO" << false;
        QTest::newRow("other refusal") << QByteArray(R"({"detail":"Limite atingido."})") << 400 << "DECLINED" << false;
        QTest::newRow("server failure") << QByteArray(R"({"detail":"Fora do ar."})") << 503 << "DECLINED" << false;
        // A reply that cannot be read says nothing of the verification: not declined.
        QTest::newRow("reply not an object") << QByteArray("[1,2]") << 200 << "" << false;
    }
    void kycStartReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(int, httpStatus);
        QFETCH(QString, status);
        QFETCH(bool, polling);
        // Every row's reply is valid JSON, so the parsed optional is dereferenced without a check.
        const Json body = *parseJson(reply);
        // `:id` matches any account id in the start path.
        _world.backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/:id/kyc_start/"), body,
                                httpStatus);
        KycVerificationDialog* dialog = openKyc();
        QCOMPARE(dialog->status(), status);
        QCOMPARE(dialog->isPolling(), polling);
        // The QR code shows exactly when the dialog polls, in every row.
        QCOMPARE(!dialog->qrImage().isNull(), polling);
        // Every state shows a way out.
        QVERIFY(buttonIn(dialog->frame(), QStringLiteral("close")) != nullptr ||
                buttonIn(dialog->frame(), QStringLiteral("later")) != nullptr);
    }

    // The incomplete profile offers the profile: the dialog closes with false and the profile opens.
    void kycGoesToProfile() {
        // The profile route gets a blank page, so only the navigation itself is tested.
        router().setPageBuilder(ProfileRoute::kName, [](const RouteData&) { return new QWidget; });
        _world.backend().onJson(
            QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/:id/kyc_start/"),
            {{"detail", "É necessário preencher o nome e sobrenome para iniciar a verificação de identidade."}}, 400);
        // Only a 400 carrying this detail maps to the profile case. The data rows show that other
        // 400 replies map to `DECLINED`.
        KycVerificationDialog* dialog = openKyc();
        QCOMPARE(dialog->status(), KycVerificationDialog::kLackInfo);
        click(buttonIn(dialog->frame(), QStringLiteral("toProfile")));
        QTRY_VERIFY_WITH_TIMEOUT(_kycResult->has_value(), 30000);
        QCOMPARE(**_kycResult, false);
        // The profile ends up pushed above the lobby rather than replacing it.
        QTRY_COMPARE_WITH_TIMEOUT(router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute,ProfileRoute]"),
                                  30000);
    }

    // Ticks that fall due while a reply is slow start nothing: one request, one ending.
    void kycSlowRepliesDoNotOverlap() {
        // The held stream lets the reply begin but keeps its body back until `write` and `close`
        // are called.
        auto held = std::make_shared<FakeStream>();
        _world.backend().on(
            QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/kyc_status/"),
            [held](const RecordedRequest&) { return FakeReply::streamed(held, 200, "application/json"); });
        KycVerificationDialog* dialog = openKyc();
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(statusReads(), 1, 30000);
        // 15 s spans three intervals. Each falls due while the first read is still open, and none
        // may start another request.
        _clock->advance(15s);
        QCOMPARE(requestsUnderWay(QStringLiteral("/kyc_status/")), 1);  // the slow one only
        QCOMPARE(statusReads(), 1);
        QVERIFY(!_kycResult->has_value());
        // The body is written and then the stream is closed, which completes the reply that the
        // dialog has been waiting on.
        held->write(R"({"status":"APPROVED"})");
        held->close();
        QTRY_VERIFY_WITH_TIMEOUT(_kycResult->has_value(), 30000);
        QCOMPARE(**_kycResult, true);
        QCOMPARE(statusReads(), 1);
        // The dialog is not inspected in this test; `openKyc` is called only so that the dialog
        // opens and the wait for its loading runs.
        Q_UNUSED(dialog);
    }

    // A failing read is logged and the poll goes on; "FECHAR" ends it with false.
    void kycFailedReadThenClose() {
        int calls = 0;
        // The first read fails with 503 and every later read answers `CREATED`. The counter lives
        // on this test's stack.
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/kyc_status/"),
                            [&calls](const RecordedRequest&) {
                                return ++calls == 1 ? FakeReply::json({{"detail", "Fora do ar."}}, 503)
                                                    : FakeReply::json({{"status", "CREATED"}});
                            });
        KycVerificationDialog* dialog = openKyc();
        QSignalSpy polled(dialog, &KycVerificationDialog::polled);
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(polled.size(), 1, 30000);
        // The failed read still counts as a poll and leaves the status unchanged.
        QCOMPARE(dialog->status(), QStringLiteral("CREATED"));
        QVERIFY(dialog->isPolling());
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(polled.size(), 2, 30000);
        click(buttonIn(dialog->frame(), QStringLiteral("close")));
        QTRY_VERIFY_WITH_TIMEOUT(_kycResult->has_value(), 30000);
        QCOMPARE(**_kycResult, false);
        // Nothing left to fall due: no later poll can start a read.
        QCOMPARE(_clock->activeTimers(), 0);
        _clock->advance(30s);
        QCOMPARE(statusReads(), 2);
        // The 503's `detail` text is logged as the one and only snack.
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Fora do ar.")});
    }

    // --- social links ---------------------------------------------------------------------------

    void linkSucceeds_data() {
        // The network is stored as an int, so the data column needs no registered enum type. It is
        // cast back in `linkSucceeds`.
        QTest::addColumn<int>("network");
        QTest::addColumn<QString>("snack");
        QTest::newRow("discord") << int(SocialNetwork::discord) << "Sucesso! Discord vinculado: demo_discord";
        QTest::newRow("twitch") << int(SocialNetwork::twitch) << "Sucesso! Twitch vinculada: demo_twitch";
        QTest::newRow("x, with @") << int(SocialNetwork::x) << "Sucesso! X vinculado: @demo_x";
    }
    // Linked at the third check: one flow at a time, the dialog closes, the card shows the name.
    void linkSucceeds() {
        QFETCH(int, network);
        QFETCH(QString, snack);
        const auto which = SocialNetwork(network);
        SocialLinksSection* section = openSection();
        QVERIFY(section != nullptr);
        click(buttonIn(section->card(which), QStringLiteral("link")));
        QTRY_VERIFY_WITH_TIMEOUT(section->waitingDialog() != nullptr, 30000);
        // Starting a flow opens exactly one address, and it lies under the demo's social path.
        QCOMPARE(_opened.size(), 1);
        QVERIFY(_opened.front().path().startsWith(QStringLiteral("/demo-social/")));
        // While one flow runs, the link buttons on all three cards are inactive, so only one flow
        // can run at a time.
        for (auto other : {SocialNetwork::discord, SocialNetwork::twitch, SocialNetwork::x})
            QVERIFY(!isActive(buttonIn(section->card(other), QStringLiteral("link"))));
        QSignalSpy ended(section, &SocialLinksSection::linkFlowEnded);
        // Two checks leave the dialog open. The check after the third interval ends the flow, so
        // the clock is stepped directly and `ended` is awaited instead of calling `nextCheck`.
        nextCheck(section);
        nextCheck(section);
        QVERIFY(section->waitingDialog() != nullptr);
        _clock->advance(SocialLinksSection::kCheckInterval);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QCOMPARE(_world.snackTexts(), QStringList{snack});
        QTRY_VERIFY_WITH_TIMEOUT(section->card(which)->findChild<QLabel*>(QStringLiteral("username")) != nullptr,
                                 30000);
        // The card's label shows the bare demo name even where the snack adds `@`. For example,
        // the X row's snack ends with `@demo_x` while its label reads `demo_x`.
        QCOMPARE(section->card(which)->findChild<QLabel*>(QStringLiteral("username"))->text(),
                 QStringLiteral("demo_") + QString::fromLatin1(which == SocialNetwork::discord  ? "discord"
                                                               : which == SocialNetwork::twitch ? "twitch"
                                                                                                : "x"));
        // The flow leaves the route stack as it was, on the profile above the lobby.
        QCOMPARE(router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute,ProfileRoute]"));
        QCOMPARE(_clock->activeTimers(), 0);
    }

    // Thirty unlinked answers end in the orange time-out snack; nothing more is asked.
    void linkTimesOut() {
        // A threshold of 1000 checks is far past `kMaxChecks`, so only the check limit can end
        // this flow.
        identity().linkAfterChecks = 1000;
        SocialLinksSection* section = openSection();
        click(buttonIn(section->card(SocialNetwork::discord), QStringLiteral("link")));
        QTRY_VERIFY_WITH_TIMEOUT(section->waitingDialog() != nullptr, 30000);
        QSignalSpy ended(section, &SocialLinksSection::linkFlowEnded);
        for (int i = 0; i < SocialLinksSection::kMaxChecks; ++i)
            nextCheck(section);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        // Exactly `kMaxChecks` status reads were made, one per interval.
        QCOMPARE(requests("GET", QStringLiteral("/discord/check_status/")), SocialLinksSection::kMaxChecks);
        QCOMPARE(_world.snackTexts(),
                 QStringList{QStringLiteral("O tempo limite excedeu ou a vinculação foi cancelada.")});
        // Ten more seconds pass with no request open and no new one started.
        _clock->advance(10s);
        QCOMPARE(requestsUnderWay(QStringLiteral("/check_status/")), 0);
        QCOMPARE(requests("GET", QStringLiteral("/discord/check_status/")), SocialLinksSection::kMaxChecks);
        // A QTRY is used because the card is rebuilt when the flow ends and its button shows a
        // turn later.
        QTRY_VERIFY(isActive(buttonIn(section->card(SocialNetwork::discord), QStringLiteral("link"))));
    }

    // "Cancelar" in the first wait: no check, no snack, the buttons back.
    void linkCancelled() {
        SocialLinksSection* section = openSection();
        click(buttonIn(section->card(SocialNetwork::twitch), QStringLiteral("link")));
        QTRY_VERIFY_WITH_TIMEOUT(section->waitingDialog() != nullptr, 30000);
        QSignalSpy ended(section, &SocialLinksSection::linkFlowEnded);
        // Cancelling during the first wait comes before any interval has passed.
        click(buttonIn(section->waitingDialog(), QStringLiteral("cancel")));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        _clock->advance(10s);
        QCOMPARE(requestsUnderWay(QStringLiteral("/check_status/")), 0);
        QCOMPARE(requests("GET", QStringLiteral("/twitch/check_status/")), 0);
        QCOMPARE(_world.snackTexts(), QStringList());
        // The card is built again when the flow ends; its button shows a turn later (a queued call).
        QTRY_VERIFY(isActive(buttonIn(section->card(SocialNetwork::twitch), QStringLiteral("link"))));
    }

    void linkFails_data() {
        // Each row names which step fails, the only snack expected, and how many addresses reached
        // the launcher.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("snacks");
        QTest::addColumn<int>("opened");
        QTest::newRow("connect refused") << "connect"
                                         << QStringList{"Erro ao vincular: Conta bloqueada."} << 0;
        QTest::newRow("reply without an address")
            << "no url" << QStringList{"Erro ao vincular: Não foi possível concluir a operação. Tente novamente."} << 0;
        QTest::newRow("browser refuses") << "browser"
                                         << QStringList{"Erro ao vincular: Não foi possível abrir o navegador."} << 1;
        QTest::newRow("address not for the web")
            << "scheme" << QStringList{"Erro ao vincular: Não foi possível abrir o navegador."} << 0;
        QTest::newRow("second check fails")
            << "status" << QStringList{"Erro ao vincular: Fora do ar."} << 1;
    }
    void linkFails() {
        QFETCH(QString, failure);
        QFETCH(QStringList, snacks);
        QFETCH(int, opened);
        // A threshold of 1000 means the flow never links, so each row ends only through its
        // failure.
        identity().linkAfterChecks = 1000;
        FakeBackend& backend = _world.backend();
        // Each branch replaces at most one reply. A `connect` 403 carries its `detail`, and that
        // text follows "Erro ao vincular: " in the snack.
        if (failure == QStringLiteral("connect"))
            backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/discord/connect/"),
                           {{"detail", "Conta bloqueada."}}, 403);
        // The launcher still records the address, which is why the browser row expects one opened
        // address.
        if (failure == QStringLiteral("browser"))
            _browserWorks = false;
        if (failure == QStringLiteral("no url"))
            backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/discord/connect/"), {{"url", 42}});
        // An address with a scheme that is not for the web never reaches the launcher, so that row
        // expects zero opened.
        if (failure == QStringLiteral("scheme"))
            backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/discord/connect/"),
                           {{"url", "file:///etc/passwd"}});
        int checks = 0;
        // The first check answers pending and the second fails with 503, so this row ends with two
        // status reads.
        if (failure == QStringLiteral("status"))
            backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/discord/check_status/"),
                       [&checks](const RecordedRequest&) {
                           return ++checks == 2 ? FakeReply::json({{"detail", "Fora do ar."}}, 503)
                                                : FakeReply::json({{"status", "pending"}});
                       });
        SocialLinksSection* section = openSection();
        QSignalSpy ended(section, &SocialLinksSection::linkFlowEnded);
        click(buttonIn(section->card(SocialNetwork::discord), QStringLiteral("link")));
        // For the `status` row, the first interval's check is awaited, and the second interval
        // brings the failing check.
        if (failure == QStringLiteral("status")) {
            QTRY_VERIFY_WITH_TIMEOUT(section->waitingDialog() != nullptr, 30000);
            nextCheck(section);
            _clock->advance(SocialLinksSection::kCheckInterval);
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QCOMPARE(_world.snackTexts(), snacks);
        QCOMPARE(_opened.size(), opened);
        _clock->advance(10s);
        QCOMPARE(requestsUnderWay(QStringLiteral("/check_status/")), 0);
        QCOMPARE(requests("GET", QStringLiteral("/discord/check_status/")),
                 failure == QStringLiteral("status") ? 2 : 0);
        QCOMPARE(router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute,ProfileRoute]"));
    }

    void removal_data() {
        // In the failing row, the disconnect reply is an object and not text, so the section
        // reports its generic error.
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("snack");
        QTest::newRow("removed") << false << "Sucesso! Conta do X desconectada.";
        QTest::newRow("reply not a text") << true
                                          << "Erro ao desconectar X: Não foi possível concluir a operação. Tente "
                                             "novamente.";
    }
    // "REMOVER" asks first; "Confirmar" runs once, then the account is read again.
    void removal() {
        QFETCH(bool, fails);
        QFETCH(QString, snack);
        // A threshold of 1 links the account at the first check, which exposes the remove button.
        identity().linkAfterChecks = 1;
        SocialLinksSection* section = openSection();
        QSignalSpy ended(section, &SocialLinksSection::linkFlowEnded);
        click(buttonIn(section->card(SocialNetwork::x), QStringLiteral("link")));
        QTRY_VERIFY_WITH_TIMEOUT(section->waitingDialog() != nullptr, 30000);
        _clock->advance(SocialLinksSection::kCheckInterval);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(buttonIn(section->card(SocialNetwork::x), QStringLiteral("remove")) != nullptr, 30000);
        // The link's success snack is read and discarded here, so the later comparison sees only
        // the removal's snack.
        _world.snackTexts();
        if (fails)
            _world.backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/x/disconnect/"), {{"ok", true}});

        click(buttonIn(section->card(SocialNetwork::x), QStringLiteral("remove")));
        QWidget* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = _world.app()->window()->findChild<QWidget*>(QStringLiteral("disconnectDialog"))) != nullptr,
            30000);
        VantorAuraElevatedButton* confirm = buttonIn(dialog, QStringLiteral("confirm"));
        QSignalSpy done(section, &SocialLinksSection::disconnectEnded);
        // The first press deactivates the confirm button at once, so the second press on the next
        // lines sends nothing. The test later counts exactly one post.
        click(confirm);
        QVERIFY(!isActive(confirm));
        click(confirm);
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
        // The confirmation dialog closes after the removal ends, whether it succeeded or failed.
        QTRY_VERIFY_WITH_TIMEOUT(
            _world.app()->window()->findChild<QWidget*>(QStringLiteral("disconnectDialog")) == nullptr, 30000);
        QCOMPARE(requests("POST", QStringLiteral("/x/disconnect/")), 1);
        QCOMPARE(_world.snackTexts(), QStringList{snack});
        // Only a successful removal turns the card back to a link button.
        if (!fails)
            QTRY_VERIFY_WITH_TIMEOUT(buttonIn(section->card(SocialNetwork::x), QStringLiteral("link")) != nullptr,
                                     30000);
    }

    // "VINCULAR" and the removal's "Confirmar", pressed twice while the first answer is held: one
    // request each.
    void aDoubleClickSendsOnce_data() {
        // Each gap in `kDoubleClickGaps` produces one row for linking and one for the removal's
        // confirm button.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("gap");
        for (const std::chrono::milliseconds gap : kDoubleClickGaps) {
            QTest::addRow("link, %d ms", int(gap.count())) << "link" << int(gap.count());
            QTest::addRow("removal, %d ms", int(gap.count())) << "remove" << int(gap.count());
        }
    }
    void aDoubleClickSendsOnce() {
        QFETCH(QString, control);
        QFETCH(int, gap);
        identity().linkAfterChecks = 1;
        SocialLinksSection* section = openSection();
        QVERIFY(section != nullptr);
        const bool link = control == QLatin1String("link");
        std::function<VantorAuraElevatedButton*()> button;
        if (link) {
            // The cards are built again as the flow starts: each press finds the button shown.
            button = [section] { return buttonIn(section->card(SocialNetwork::x), QStringLiteral("link")); };
        } else {
            // The removal path first links X with one check, so that the remove button and its
            // dialog exist.
            QSignalSpy ended(section, &SocialLinksSection::linkFlowEnded);
            click(buttonIn(section->card(SocialNetwork::x), QStringLiteral("link")));
            QTRY_VERIFY_WITH_TIMEOUT(section->waitingDialog() != nullptr, 30000);
            _clock->advance(SocialLinksSection::kCheckInterval);
            QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(buttonIn(section->card(SocialNetwork::x), QStringLiteral("remove")) != nullptr,
                                     30000);
            click(buttonIn(section->card(SocialNetwork::x), QStringLiteral("remove")));
            QWidget* dialog = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                (dialog = _world.app()->window()->findChild<QWidget*>(QStringLiteral("disconnectDialog"))) != nullptr,
                30000);
            // A `QPointer` turns null if the dialog deletes the button, and the press lambda then
            // skips it.
            const QPointer<VantorAuraElevatedButton> confirm(buttonIn(dialog, QStringLiteral("confirm")));
            button = [confirm] { return confirm.data(); };
        }
        const QString path = link ? QStringLiteral("/x/connect/") : QStringLiteral("/x/disconnect/");
        const char* method = link ? "GET" : "POST";
        // Replies on this route are held until `release`, so the second press lands while the
        // first request is still open.
        HeldReplies held(_world.backend(), QString::fromLatin1(method), QStringLiteral("/api/v1") + path);
        QSignalSpy removed(section, &SocialLinksSection::disconnectEnded);
        // The press lambda runs twice, `gap` milliseconds apart, clicking the centre of whichever
        // button is shown at that moment.
        pressTwice(
            [&] {
                if (VantorAuraElevatedButton* shown = button())
                    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
            },
            std::chrono::milliseconds(gap));
        // Only one request has arrived while the replies are held.
        QTRY_COMPARE_WITH_TIMEOUT(requests(method, path), 1, 30000);
        held.release();
        if (link)
            QTRY_VERIFY_WITH_TIMEOUT(section->waitingDialog() != nullptr, 30000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 30000);
        // Once everything has settled, no request is open and the count is still one.
        QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(path), 0, 30000);
        QCOMPARE(requests(method, path), 1);
    }

    // --- trusted user ---------------------------------------------------------------------------

    void trustedUser_data() {
        // Money values arrive as JSON numbers or as strings. The incomplete row reads:
        // verification 0 / 1; R$ 35,50 against a target sent as `"100"`; 19 of 20 battles; 2 of 3
        // cash-outs. A target of zero shows every card concluded, yet the button stays inactive.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("eligible");
        QTest::newRow("incomplete")
            << QByteArray(
                   R"({"battle_count":19,"kyc_completed":false,"coin_purchase_value":35.5, "coin_purchase_value_target":"100","cashout_count":2})")
            << QStringList{"0 / 1", "R$ 35,50 / R$ 100,00", "19 / 20", "2 / 3"} << "SOLICITAR" << false;
        QTest::newRow("complete")
            << QByteArray(
                   R"({"battle_count":20,"kyc_completed":true,"coin_purchase_value":"100.00", "coin_purchase_value_target":100,"cashout_count":3})")
            << QStringList{"Concluído", "Concluído", "Concluído", "Concluído"} << "SOLICITAR" << true;
        QTest::newRow("target of zero")
            << QByteArray(
                   R"({"battle_count":25,"kyc_completed":true,"coin_purchase_value":0, "coin_purchase_value_target":0,"cashout_count":4})")
            << QStringList{"Concluído", "Concluído", "Concluído", "Concluído"} << "SOLICITAR" << false;
        QTest::newRow("pending and trusted")
            << QByteArray(
                   R"({"battle_count":20,"kyc_completed":true,"coin_purchase_value":100, "coin_purchase_value_target":100,"cashout_count":3,"is_trusted":true, "has_pending_trusted_request":true})")
            << QStringList{"Concluído", "Concluído", "Concluído", "Concluído"} << "EM ANÁLISE" << false;
    }
    void trustedUser() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, progress);
        QFETCH(QString, label);
        QFETCH(bool, eligible);
        // The data is set before the screen is built, because the screen reads it on its first
        // load.
        identity().trustedData = *parseJson(data);
        // The screen has no parent until `newWindow` shows it.
        auto* screen = new TrustedUserScreen(_world.services(), router());
        _world.newWindow(screen);
        QSignalSpy read(screen, &TrustedUserScreen::dataRead);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        QCOMPARE(shownProgress(screen), progress);
        QCOMPARE(screen->requestButton()->params().child, label);
        QCOMPARE(isActive(screen->requestButton()), eligible);
    }

    // Enrolment: "SOLICITANDO..." while it runs, the green snack, then the reloaded "EM ANÁLISE".
    void trustedEnrolment() {
        identity().trustedData = {{"battle_count", 20},
                                  {"kyc_completed", true},
                                  {"coin_purchase_value", 150},
                                  {"coin_purchase_value_target", 100},
                                  {"cashout_count", 3}};
        auto* screen = new TrustedUserScreen(_world.services(), router());
        _world.newWindow(screen);
        QSignalSpy read(screen, &TrustedUserScreen::dataRead);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        QSignalSpy ended(screen, &TrustedUserScreen::enrolmentEnded);
        click(screen->requestButton());
        QTRY_COMPARE_WITH_TIMEOUT(screen->requestButton()->params().child, QStringLiteral("SOLICITANDO..."), 30000);
        QVERIFY(!isActive(screen->requestButton()));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QCOMPARE(requests("POST", QStringLiteral("/trusted/enroll/")), 1);
        // The body posted to the enrol route is checked exactly: it must be the single field
        // `accepted_terms` set to true.
        const Json sent = _world.backend()
                              .requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/trusted/enroll/"))
                              .front()
                              .json();
        QVERIFY(sent == Json({{"accepted_terms", true}}));
        // The data reloaded after enrolment turns the label into "EM ANÁLISE".
        QCOMPARE(screen->requestButton()->params().child, QStringLiteral("EM ANÁLISE"));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Solicitação de Trusted User enviada com sucesso.")});
    }

    // A failed first read: one red snack, the page's, and the cards without data.
    void trustedFirstReadFails() {
        // When the first read fails, the cards show zeros against their targets, and the money
        // target still reads R$ 100,00.
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/trusted/user-data/"),
                                {{"detail", "Fora do ar."}}, 503);
        auto* screen = new TrustedUserScreen(_world.services(), router());
        _world.newWindow(screen);
        QSignalSpy read(screen, &TrustedUserScreen::dataRead);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        QCOMPARE(shownProgress(screen), (QStringList{"0 / 1", "R$ 0,00 / R$ 100,00", "0 / 20", "0 / 3"}));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Fora do ar.")});
        QVERIFY(!isActive(screen->requestButton()));
    }

    void progressShare_data() {
        // Each row is a value, a target and the expected share. For example, 10 over 20 gives 0.5,
        // 150 over 100 is capped at 1.0, and a target of zero or below gives 0.0.
        QTest::addColumn<qreal>("value");
        QTest::addColumn<qreal>("target");
        QTest::addColumn<qreal>("share");
        QTest::newRow("half") << 10.0 << 20.0 << 0.5;
        QTest::newRow("above the target") << 150.0 << 100.0 << 1.0;
        QTest::newRow("no target") << 5.0 << 0.0 << 0.0;
        QTest::newRow("negative target") << 5.0 << -1.0 << 0.0;
    }
    void progressShare() {
        QFETCH(qreal, value);
        QFETCH(qreal, target);
        QFETCH(qreal, share);
        // `QCOMPARE` on `qreal` uses Qt's fuzzy comparison, so a result like 0.5 computed by
        // division still matches exactly.
        QCOMPARE(TrustedUserScreen::progressShare(value, target), share);
    }
};

// `QTEST_MAIN` creates the application object and runs every private slot, including each
// data-driven row.
QTEST_MAIN(IdentityTest)
#include "tst_identity.moc"
