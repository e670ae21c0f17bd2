// The extra-missions dialog: the offer's figures, order, presets and stake checks as tables, and
// the choice sent to the fake back end over real HTTP, its failures and the countdown.
#include "app_services.h"
#include "core/app_config.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "test_support.h"
#include "ui/missions/extra_mission_offer.h"
#include "ui/missions/extra_mission_popup.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Builds one mission in the offer's JSON form. The multiplier is taken as Json so a caller can
// pass it as a number or as a string such as "2.0", and the tier falls back to 1.
Json mission(std::int64_t id, const char* metric, const Json& multiplier, std::int64_t tier = 1) {
    return {{"id", id},
            {"name", std::string("Missão ") + metric},
            {"description", "Faça isso"},
            {"metric", metric},
            {"tier", tier},
            {"multiplier", multiplier}};
}

// Three missions with the limits 20 to 100: victory 1.5 (id 7), score 1.2 (id 8), kills 2.0 (id 9).
Json standardOffer() {
    // The missions are listed kills, victory, score, yet the tests pick them by the popup's shown
    // index: index 0 is sent as id 7 and index 2 as id 9. Those picks only line up once victory
    // comes first and the rest follow by rising multiplier.
    return {
        {"stake_coins", {{"min", 20}, {"max", 100}}},
        {"missions", Json::array({mission(9, "kills", "2.0"), mission(7, "victory", 1.5), mission(8, "score", "1.2")})},
        {"lives", 2}};
}

// Reads the metrics in the order the model keeps its missions, writing "-" for a mission that has
// no metric.
QStringList metricsOf(const ExtraMissionOffer& offer) {
    QStringList metrics;
    for (const PlayerMission& mission : offer.missions())
        metrics << mission.metric().value_or(QStringLiteral("-"));
    return metrics;
}

}  // namespace

// init gives each test function a fresh fake back end, services, manual clock and 1280 by 768
// window. Popups are opened as children of that window, and their close callback only bumps
// _closes.
class ExtraMissionPopupTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;
    // The popup's countdown runs on this clock, which moves only when a test calls advance, so no
    // check depends on wall time.
    std::unique_ptr<ManualClock> _clock;
    std::unique_ptr<QWidget> _window;
    int _closes = 0;

    // Hands the popup the service API, the battle id, 3400, the offer, the counting close
    // callback, the manual clock and the window as parent, then sizes it to fill the window.
    // choices() filters on the default id "b-1".
    ExtraMissionPopup* open(const Json& offer, const QString& battleId = QStringLiteral("b-1")) {
        auto* popup = new ExtraMissionPopup(
            _services->api, battleId, 3400, offer, [this] { ++_closes; }, *_clock, _window.get());
        popup->resize(_window->size());
        popup->show();
        return popup;
    }
    static QString labelText(ExtraMissionPopup* popup, const char* name) {
        return popup->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static VantorAuraElevatedButton* acceptButton(ExtraMissionPopup* popup) {
        return popup->findChild<VantorAuraElevatedButton*>(QStringLiteral("accept"));
    }
    QList<RecordedRequest> choices() const {
        return _backend->requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/battles/b-1/mission/"));
    }

private Q_SLOTS:
    // Qt Test runs this before every test function. Routes installed here can be overridden per
    // test with on(), as the failure and stall tests do. Replacing _clock also destroys the
    // previous test's clock.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
        installDemoMissionRoutes(*_backend);
        _clock = std::make_unique<ManualClock>();
        _window = std::make_unique<QWidget>();
        _window->resize(1280, 768);
        _window->show();
        _closes = 0;
        SnackBarMessenger::setSlideMs(0);
    }
    // The window goes first, taking its popups with it while the API they were given still exists;
    // the services and then the back end follow. The clock is not reset here but replaced by the
    // next init.
    void cleanup() {
        _window.reset();
        _services.reset();
        _backend.reset();
    }

    // Presets are the minimum, the midpoint rounded down and the maximum, with 20 and 100 taken
    // for a missing limit. So 10 to 50 gives 30 in the middle, 31 with no maximum gives (31 + 100)
    // / 2 = 65.5, shown as 65, and 21 to 100 gives 60. Lives that are missing or 5 show 3, while 0
    // and -4 show 1.
    void offerFigures_data() {
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QList<qint64>>("presets");
        QTest::addColumn<int>("lives");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<qint64>("tier");
        // Single-mission fragment placed into each row through %1. It carries no limits, lives or
        // tier, so the rows built on it read the fallbacks.
        const QString one = QStringLiteral(R"("missions": [{"id": 1, "metric": "victory", "multiplier": "1.5"}])");
        QTest::newRow("no limits") << QStringLiteral("{%1}").arg(one) << QList<qint64>{20, 60, 100} << 3
                                   << QStringList{"victory"} << qint64(1);
        QTest::newRow("limits 10 to 50") << QStringLiteral(R"({"stake_coins": {"min": 10, "max": 50}, %1})").arg(one)
                                         << QList<qint64>{10, 30, 50} << 3 << QStringList{"victory"} << qint64(1);
        QTest::newRow("only a minimum") << QStringLiteral(R"({"stake_coins": {"min": 31}, %1})").arg(one)
                                        << QList<qint64>{31, 65, 100} << 3 << QStringList{"victory"} << qint64(1);
        QTest::newRow("middle rounds down")
            << QStringLiteral(R"({"stake_coins": {"min": 21, "max": 100}, %1})").arg(one) << QList<qint64>{21, 60, 100}
            << 3 << QStringList{"victory"} << qint64(1);
        QTest::newRow("lives 0") << QStringLiteral(R"({"lives": 0, %1})").arg(one) << QList<qint64>{20, 60, 100} << 1
                                 << QStringList{"victory"} << qint64(1);
        QTest::newRow("lives negative") << QStringLiteral(R"({"lives": -4, %1})").arg(one) << QList<qint64>{20, 60, 100}
                                        << 1 << QStringList{"victory"} << qint64(1);
        QTest::newRow("lives 5") << QStringLiteral(R"({"lives": 5, %1})").arg(one) << QList<qint64>{20, 60, 100} << 3
                                 << QStringList{"victory"} << qint64(1);
        // Victory leads despite having the largest multiplier. Score at "1.2", given as a string,
        // then comes before kills at 2.0. The expected tier is 3 here, where missions carry tiers
        // 2 and 3, and 1 in every row where no mission gives a tier.
        QTest::newRow("victory first, then by multiplier")
            << QStringLiteral(R"({"missions": [{"metric": "kills", "multiplier": 2.0, "tier": 2},
                                               {"metric": "victory", "multiplier": 3.0, "tier": 3},
                                               {"metric": "score", "multiplier": "1.2"}]})")
            << QList<qint64>{20, 60, 100} << 3 << QStringList{"victory", "score", "kills"} << qint64(3);
        // The mission without a metric is listed as "-", and kills, whose multiplier "nada" cannot
        // be read, comes last.
        QTest::newRow("ties keep the offer's order; no metric is another")
            << QStringLiteral(R"({"missions": [{"name": "a", "multiplier": 1.0}, {"metric": "victory", "multiplier": 2},
                                               {"metric": "kills", "multiplier": "nada"},
                                               {"metric": "victory", "multiplier": 1.1}]})")
            << QList<qint64>{20, 60, 100} << 3 << QStringList{"victory", "victory", "-", "kills"} << qint64(1);
    }
    void offerFigures() {
        QFETCH(QString, offer);
        QFETCH(QList<qint64>, presets);
        QFETCH(int, lives);
        QFETCH(QStringList, order);
        QFETCH(qint64, tier);
        const ExtraMissionOffer read(*parseJson(offer));
        const auto shown = read.presets();
        QCOMPARE((QList<qint64>{shown[0], shown[1], shown[2]}), presets);
        QCOMPARE(read.lives(), lives);
        QCOMPARE(metricsOf(read), order);
        QCOMPARE(read.tier(), tier);
        // The typed field starts at the minimum, nothing chosen, rows priced at the minimum.
        QCOMPARE(read.typedStake(), QString::number(presets[0]));
        QCOMPARE(read.selectedStake(), std::nullopt);
        QCOMPARE(read.customStake(), presets[0]);
        QCOMPARE(read.footerReward().has_value(), false);

        ExtraMissionPopup* popup = open(*parseJson(offer));
        // Full and empty life icons add up to three: lives 5 shows three full and none empty, and
        // lives -4 shows one full and two empty.
        QCOMPARE(popup->findChildren<QLabel*>(QStringLiteral("lifeFull")).size(), lives);
        QCOMPARE(popup->findChildren<QLabel*>(QStringLiteral("lifeEmpty")).size(), 3 - lives);
        QCOMPARE(popup->findChild<QLineEdit*>(QStringLiteral("stakeField"))->text(), QString::number(presets[0]));
    }

    // Coins are stake times multiplier cut toward zero, and gems are a quarter of the coins, also
    // cut toward zero. The money text is five centavos per coin, written with a decimal comma. For
    // 33 at 1.2, 39.6 gives 39 coins, 39 / 4 = 9.75 gives 9 gems, and 39 × 0.05 = 1.95 reads "R$
    // 1,95".
    void rewards_data() {
        QTest::addColumn<qint64>("stake");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<qint64>("coins");
        QTest::addColumn<qint64>("gems");
        QTest::addColumn<QString>("money");
        QTest::newRow("60 at 1.5") << qint64(60) << 1.5 << qint64(90) << qint64(22) << QStringLiteral("R$ 4,50");
        QTest::newRow("20 at 0.1") << qint64(20) << 0.1 << qint64(2) << qint64(0) << QStringLiteral("R$ 0,10");
        QTest::newRow("33 at 1.2") << qint64(33) << 1.2 << qint64(39) << qint64(9) << QStringLiteral("R$ 1,95");
        QTest::newRow("100 at 2.0") << qint64(100) << 2.0 << qint64(200) << qint64(50) << QStringLiteral("R$ 10,00");
        // -3.5 becomes -3 coins rather than -4, and -3 / 4 gives 0 gems.
        QTest::newRow("negative truncates toward zero")
            << qint64(10) << -0.35 << qint64(-3) << qint64(0) << QStringLiteral("R$ -0,15");
        // A wild multiplier is capped instead of overflowing.
        QTest::newRow("huge multiplier") << qint64(100) << 1e300 << qint64(9007199254740992LL)
                                         << qint64(2251799813685248LL) << QStringLiteral("R$ 450359962737049,60");
    }
    void rewards() {
        QFETCH(qint64, stake);
        QFETCH(double, multiplier);
        QFETCH(qint64, coins);
        QFETCH(qint64, gems);
        QFETCH(QString, money);
        const ExtraMissionOffer::Reward reward = missionReward(stake, multiplier);
        QCOMPARE(reward.coins, coins);
        QCOMPARE(reward.gems, gems);
        QCOMPARE(coinMoneyText(reward.coins), money);
    }

    // A fourth mission, score at 0.1 with id 10, lands right after victory at index 1 under the
    // rising-multiplier order, as the check further down confirms.
    void footerShowsTheChoice() {
        Json offer = standardOffer();
        offer["missions"].push_back(mission(10, "score", 0.1));
        ExtraMissionPopup* popup = open(offer);
        // Nothing chosen: a dash and no money, accept disabled even with a mission chosen.
        popup->chooseMission(0);
        QCOMPARE(labelText(popup, "footerGems"), QStringLiteral("-"));
        QCOMPARE(labelText(popup, "footerMoney"), QStringLiteral("R$ 0,00"));
        QVERIFY(!acceptButton(popup)->isEnabled());
        // Preset 1 is 60. At victory's 1.5 that gives 90 coins, 22 gems and R$ 4,50, and with both
        // a mission and a stake chosen, accept turns on.
        popup->choosePreset(1);
        QCOMPARE(labelText(popup, "footerGems"), QStringLiteral("22"));
        QCOMPARE(labelText(popup, "footerMoney"), QStringLiteral("R$ 4,50"));
        QVERIFY(acceptButton(popup)->isEnabled());
        // Under one gem the footer shows a dash.
        QCOMPARE(popup->offer().missions()[1].multiplier(), 0.1);
        // Preset 0 is 20. At 0.1 that gives 2 coins and 0 gems, so gems show a dash while money
        // still reads R$ 0,10.
        popup->choosePreset(0);
        popup->chooseMission(1);
        QCOMPARE(labelText(popup, "footerGems"), QStringLiteral("-"));
        QCOMPARE(labelText(popup, "footerMoney"), QStringLiteral("R$ 0,10"));
        // Tapping the chosen row again keeps it chosen.
        popup->chooseMission(1);
        QCOMPARE(popup->offer().selectedMission(), std::optional<int>(1));
    }

    // Each row types over a chosen preset of 100 against limits 20 to 100. Any readable number,
    // even one out of range, becomes the selected stake and prices the rows. An empty field, or a
    // number too large for a qint64, leaves no stake, and the rows are priced at the minimum, 20.
    void typedStake_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<std::optional<qint64>>("stake");
        QTest::addColumn<qint64>("pricedAt");
        QTest::addColumn<bool>("canAccept");
        QTest::newRow("inside") << QStringLiteral("45") << QString() << std::optional<qint64>(45) << qint64(45) << true;
        QTest::newRow("the limits themselves")
            << QStringLiteral("100") << QString() << std::optional<qint64>(100) << qint64(100) << true;
        QTest::newRow("cleared") << QString() << QStringLiteral("Campo obrigatório") << std::optional<qint64>()
                                 << qint64(20) << false;
        // Out of range: the error shows, and nothing out of range can be sent.
        QTest::newRow("above") << QStringLiteral("150") << QStringLiteral("Deve estar entre 20 e 100")
                               << std::optional<qint64>(150) << qint64(150) << false;
        QTest::newRow("below") << QStringLiteral("19") << QStringLiteral("Deve estar entre 20 e 100")
                               << std::optional<qint64>(19) << qint64(19) << false;
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("Deve estar entre 20 e 100")
                              << std::optional<qint64>(0) << qint64(0) << false;
        QTest::newRow("too long to read")
            << QStringLiteral("99999999999999999999") << QStringLiteral("Deve estar entre 20 e 100")
            << std::optional<qint64>() << qint64(20) << false;
    }
    // Choosing the preset 100 first shows that typing drops it: no preset index stays selected,
    // whatever is typed.
    void typedStake() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(std::optional<qint64>, stake);
        QFETCH(qint64, pricedAt);
        QFETCH(bool, canAccept);
        ExtraMissionPopup* popup = open(standardOffer());
        popup->chooseMission(0);
        popup->choosePreset(2);
        auto* field = popup->findChild<QLineEdit*>(QStringLiteral("stakeField"));
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        QCOMPARE(field->text(), text);
        QCOMPARE(popup->offer().stakeError().value_or(QString()), error);
        QCOMPARE(labelText(popup, "stakeError"), error);
        QCOMPARE(popup->offer().selectedStake(), stake);
        QCOMPARE(popup->offer().selectedStakeIndex(), std::nullopt);
        // Conversion to qint64 cuts toward zero like the reward does: 45 × 1.5 = 67.5 gives 67,
        // and 19 gives 28.
        QCOMPARE(popup->offer().rowReward(popup->offer().missions()[0]).coins, qint64(pricedAt * 1.5));
        QCOMPARE(acceptButton(popup)->isEnabled(), canAccept);
    }

    // From "4a-5,1" the letter, the minus sign and the comma are dropped, leaving "451".
    void digitsOnly() {
        ExtraMissionPopup* popup = open(standardOffer());
        auto* field = popup->findChild<QLineEdit*>(QStringLiteral("stakeField"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("4a-5,1"));
        QCOMPARE(field->text(), QStringLiteral("451"));
    }

    void presetsAndTypedBox() {
        ExtraMissionPopup* popup = open(standardOffer());
        auto* field = popup->findChild<QLineEdit*>(QStringLiteral("stakeField"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("500"));
        QVERIFY(popup->offer().stakeError().has_value());
        // A preset inside the limits writes the field and clears the error.
        QTest::mouseClick(popup->findChild<QWidget*>(QStringLiteral("preset1")), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("60"));
        QCOMPARE(popup->offer().stakeError(), std::nullopt);
        QCOMPARE(popup->offer().selectedStakeIndex(), std::optional<int>(1));
        QCOMPARE(popup->offer().selectedStake(), std::optional<qint64>(60));
        // Tapping the typed box makes it the active choice and keeps the stake.
        QTest::mouseClick(popup->findChild<QWidget*>(QStringLiteral("typedStake")), Qt::LeftButton);
        QCOMPARE(popup->offer().selectedStakeIndex(), std::nullopt);
        QCOMPARE(popup->offer().selectedStake(), std::optional<qint64>(60));
    }

    // A minimum below one coin cannot be sent even as a preset.
    void presetBelowOneIsNotSent() {
        Json offer = standardOffer();
        // With limits 0 to 10 the presets are 0, 5 and 10. Preset 0 therefore raises no error, yet
        // it is a zero stake.
        offer["stake_coins"] = {{"min", 0}, {"max", 10}};
        ExtraMissionPopup* popup = open(offer);
        popup->chooseMission(0);
        popup->choosePreset(0);
        QCOMPARE(popup->offer().stakeError(), std::nullopt);
        QVERIFY(!acceptButton(popup)->isEnabled());
        // Calling acceptMission directly, past the disabled button, still starts no request.
        popup->acceptMission();
        QCOMPARE(requestsUnderWay(), 0);
        QCOMPARE(_backend->requests().size(), 0);
        popup->choosePreset(1);
        QVERIFY(acceptButton(popup)->isEnabled());
    }

    void acceptSendsTheChoice_data() {
        QTest::addColumn<QString>("battleId");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("b-1") << QStringLiteral("/api/v1/battles/b-1/mission/");
        // The id travels as one path segment, whatever it holds.
        QTest::newRow("one segment") << QStringLiteral("b 1+é") << QStringLiteral("/api/v1/battles/b 1+é/mission/");
    }
    void acceptSendsTheChoice() {
        QFETCH(QString, battleId);
        QFETCH(QString, path);
        ExtraMissionPopup* popup = open(standardOffer(), battleId);
        QSignalSpy closed(popup, &ExtraMissionPopup::closed);
        popup->choosePreset(1);
        popup->chooseMission(0);  // victory, id 7
        // A real mouse click lands at the button's centre. Right after it, before the event loop
        // lets any reply in, the popup is accepting and its spinner shows. The close arrives over
        // real HTTP, hence the QTRY wait.
        QTest::mouseClick(acceptButton(popup), Qt::LeftButton, {}, acceptButton(popup)->rect().center());
        QVERIFY(popup->isAccepting());
        QVERIFY(popup->findChild<QWidget*>(QStringLiteral("acceptSpinner"))->isVisible());
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(_closes, 1);
        QCOMPARE(_backend->requests().size(), 1);
        const RecordedRequest sent = _backend->requests().first();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.path, path);
        // The back end's :id route parameter must hold the whole battle id.
        QCOMPARE(sent.params.value(QStringLiteral("id")), battleId);
        QCOMPARE(sent.body, QByteArray(R"({"mission":7,"stake_coins":60})"));
    }

    void failedAcceptKeepsTheChoices_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with detail") << QByteArray(R"({"detail": "Saldo insuficiente"})")
                                     << QStringLiteral("Saldo insuficiente");
        QTest::newRow("without detail") << QByteArray("{}") << QStringLiteral("Erro ao aceitar missão");
    }
    void failedAcceptKeepsTheChoices() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        // The flag is shared with the route handler the back end keeps, so flipping it later makes
        // the same route succeed on the second press.
        auto fail = std::make_shared<bool>(true);
        _backend->on(QStringLiteral("POST"), QStringLiteral("/api/v1/battles/:id/mission/"),
                     [reply, fail](const RecordedRequest&) {
                         return *fail ? FakeReply::text(reply, 400, "application/json")
                                      : FakeReply::json(Json::object());
                     });
        RecordingErrorPresenter presenter;
        ExtraMissionPopup* popup = open(standardOffer());
        // Preset 2 is 100 and index 2 is kills, id 9, which matches the last body sent.
        popup->choosePreset(2);
        popup->chooseMission(2);
        popup->acceptMission();
        QTRY_VERIFY(!popup->isAccepting());
        // The error shows in the window's snack bar. The popup stays open with the same stake and
        // mission, and accept stays enabled.
        SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
        QVERIFY(messenger != nullptr && messenger->current() != nullptr);
        QCOMPARE(messenger->current()->text, shown);
        QCOMPARE(messenger->current()->background, feedback_colors::softError);
        QCOMPARE(messenger->current()->duration, std::chrono::milliseconds(4000));
        QCOMPARE(_closes, 0);
        QCOMPARE(popup->offer().selectedStakeIndex(), std::optional<int>(2));
        QCOMPARE(popup->offer().selectedMission(), std::optional<int>(2));
        QVERIFY(acceptButton(popup)->isEnabled());
        // Pressed again, it sends again.
        *fail = false;
        popup->acceptMission();
        QTRY_COMPARE(_closes, 1);
        QCOMPARE(choices().size(), 2);
        QCOMPARE(choices().last().body, QByteArray(R"({"mission":9,"stake_coins":100})"));
    }

    // With no id on the chosen mission, acceptMission stops before anything starts: the popup
    // never enters the accepting state and no request is made.
    void missionWithoutIdSendsNothing() {
        Json offer = standardOffer();
        offer["missions"] = Json::array({{{"metric", "victory"}, {"multiplier", 1.5}}});
        ExtraMissionPopup* popup = open(offer);
        popup->choosePreset(0);
        popup->chooseMission(0);
        popup->acceptMission();
        QVERIFY(!popup->isAccepting());
        QCOMPARE(requestsUnderWay(), 0);
        QCOMPARE(_backend->requests().size(), 0);
    }

    // The countdown starts at five minutes. After 1 s it shows 04:59; 238 s more leaves 61 s,
    // shown as 01:01; 61 s more shows 00:00 without closing. The close comes one second later, at
    // 301 s, after which the clock holds no timers.
    void countdownCloses() {
        ExtraMissionPopup* popup = open(standardOffer());
        QCOMPARE(labelText(popup, "timeLeft"), QStringLiteral("05:00"));
        _clock->advance(1s);
        QCOMPARE(labelText(popup, "timeLeft"), QStringLiteral("04:59"));
        _clock->advance(238s);
        QCOMPARE(labelText(popup, "timeLeft"), QStringLiteral("01:01"));
        _clock->advance(61s);
        QCOMPARE(labelText(popup, "timeLeft"), QStringLiteral("00:00"));
        QCOMPARE(_closes, 0);
        _clock->advance(1s);
        QCOMPARE(_closes, 1);
        QCOMPARE(_clock->activeTimers(), 0);
    }

    // The countdown goes on while the choice is on its way; a late reply changes nothing.
    void countdownClosesWhileSending() {
        _backend->on(QStringLiteral("POST"), QStringLiteral("/api/v1/battles/:id/mission/"),
                     [](const RecordedRequest&) { return FakeReply::stalled(FakeReply::Stall::BeforeHeaders); });
        ExtraMissionPopup* popup = open(standardOffer());
        popup->choosePreset(0);
        popup->chooseMission(0);
        popup->acceptMission();
        // Waiting until the back end has recorded the request makes sure it went out, and is still
        // stalled, before time runs down.
        QTRY_COMPARE(_backend->requests().size(), 1);
        _clock->advance(301s);
        QCOMPARE(_closes, 1);
        QVERIFY(popup->isClosed());
    }

    // None of these offers gives a usable mission: an empty list, no fields at all, missions as a
    // string, and a top-level array.
    void closesWithoutAnOffer_data() {
        QTest::addColumn<QString>("offer");
        QTest::newRow("no missions") << QStringLiteral(R"({"lives": 3, "missions": [], "stake_coins": null})");
        QTest::newRow("empty object") << QStringLiteral("{}");
        QTest::newRow("unreadable") << QStringLiteral(R"({"missions": "nenhuma"})");
        QTest::newRow("not an object") << QStringLiteral("[1, 2]");
    }
    // The popup closes on its own with a null panel rect. 400 s later the callback has still run
    // only once, so no countdown outlived the close, and nothing was sent.
    void closesWithoutAnOffer() {
        QFETCH(QString, offer);
        ExtraMissionPopup* popup = open(*parseJson(offer));
        QTRY_COMPARE(_closes, 1);
        QVERIFY(popup->panelRect().isNull());
        _clock->advance(400s);
        QCOMPARE(_closes, 1);
        QCOMPARE(_backend->requests().size(), 0);
    }

    // "Not now" closes within the click itself, as the plain compare right after shows. Running
    // the clock past the countdown closes nothing more, and no request starts.
    void notNowClosesWithoutRequest() {
        ExtraMissionPopup* popup = open(standardOffer());
        popup->choosePreset(0);
        popup->chooseMission(0);
        QTest::mouseClick(popup->findChild<QAbstractButton*>(QStringLiteral("notNow")), Qt::LeftButton);
        QCOMPARE(_closes, 1);
        _clock->advance(400s);
        QCOMPARE(_closes, 1);
        QCOMPARE(requestsUnderWay(), 0);
        QCOMPARE(_backend->requests().size(), 0);
    }
};

// QTEST_MAIN supplies main and runs each private slot between init and cleanup. The moc include is
// needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ExtraMissionPopupTest)
#include "tst_extra_mission_popup.moc"
