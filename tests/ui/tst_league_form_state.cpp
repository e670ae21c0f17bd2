// The league form's state without any widget, over the demo back end: a new league saved and then
// updated, the checks that stop a submit before it sends, the back end's word on the fields after
// a refusal, a reply that is no league, the league to edit read or missing, and its publishing.
#include "ui/leagues/league_form_state.h"
#include "world_test.h"

#include "app_services.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;
using league_rules::LeagueForm;

namespace {

const QDateTime kStart(QDate(2026, 12, 20), QTime(20, 0));

}  // namespace

class LeagueFormStateTest : public WorldTest {
    Q_OBJECT
private:

    QList<RecordedRequest> saves() const {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : backend().requests())
            if ((request.method == QLatin1String("POST") || request.method == QLatin1String("PUT")) &&
                request.path.startsWith(QLatin1String("/api/v1/leagues/")))
                found.append(request);
        return found;
    }
    // A form for the demo player with its required fields filled.
    std::unique_ptr<LeagueFormState> filled() {
        auto state = std::make_unique<LeagueFormState>(_world.services().api, nullptr);
        state->setCurrentUser(Account::fromJson(_world.demo().account));
        state->setField(&LeagueForm::name, QStringLiteral("Liga de Natal"));
        state->setField(&LeagueForm::description, QStringLiteral("Uma liga só de fim de ano."));
        state->setStart(kStart);
        return state;
    }

private Q_SLOTS:
    void initTestCase() {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // The first save creates the draft, which the form then edits and offers to publish; the
    // next one updates it.
    void createsThenUpdates() {
        const std::unique_ptr<LeagueFormState> state = filled();
        QSignalSpy saving(state.get(), &LeagueFormState::savingChanged);
        QSignalSpy updated(state.get(), &LeagueFormState::updated);
        QSignalSpy finished(state.get(), &LeagueFormState::saveFinished);
        QCoro::Task<> first = state->submit();
        QVERIFY(state->isSaving());
        QVERIFY(!state->isPublishShown());
        testing::waitFor(std::move(first));
        QVERIFY(!state->isSaving());
        QCOMPARE(saving.size(), 2);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(updated.size(), 0);
        const std::optional<std::int64_t> id = state->currentLeague().id();
        QVERIFY(id.has_value());
        QCOMPARE(state->currentLeague().status(), std::optional<QString>(QStringLiteral("DRAFT")));
        QVERIFY(state->isReviewStep());
        QVERIFY(state->isPublishShown());

        state->setLeagueType(league_rules::kSeries);
        testing::waitFor(state->submit());
        QCOMPARE(updated.size(), 1);
        const QList<RecordedRequest> sent = saves();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].method, QStringLiteral("POST"));
        QCOMPARE(sent[1].method, QStringLiteral("PUT"));
        QCOMPARE(sent[1].path, QStringLiteral("/api/v1/leagues/%1/").arg(*id));
        QVERIFY(sent[1].json()["league_type"] == Json("SERIES"));
        QCOMPARE(state->currentLeague().leagueType(), std::optional<QString>(QStringLiteral("SERIES")));
    }

    // A field that fails its check or a start that is no date stops the submit before it sends.
    void stopsBeforeSending_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QString>("failing");  // the field whose error shows; empty: none
        QTest::addColumn<bool>("startInvalid");
        QTest::newRow("short name") << "ab"
                                    << "20/12/2026 20:00"
                                    << "name" << false;
        QTest::newRow("no start") << "Liga"
                                  << ""
                                  << "starts_at" << false;
        QTest::newRow("no such day") << "Liga"
                                     << "31/02/2026 10:00"
                                     << "" << true;
    }
    void stopsBeforeSending() {
        QFETCH(QString, name);
        QFETCH(QString, startsAt);
        QFETCH(QString, failing);
        QFETCH(bool, startInvalid);
        const std::unique_ptr<LeagueFormState> state = filled();
        state->setField(&LeagueForm::name, name);
        state->setField(&LeagueForm::startsAt, startsAt);
        QSignalSpy shown(state.get(), &LeagueFormState::fieldErrorsChanged);
        QSignalSpy incomplete(state.get(), &LeagueFormState::incomplete);
        QSignalSpy badStart(state.get(), &LeagueFormState::startInvalid);
        testing::waitFor(state->submit());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(incomplete.size(), failing.isEmpty() ? 0 : 1);
        QCOMPARE(badStart.size(), startInvalid ? 1 : 0);
        QCOMPARE(state->isComplete(), failing.isEmpty());
        if (!failing.isEmpty())
            QVERIFY(state->fieldError(failing).has_value());
        QVERIFY(saves().isEmpty());
        QVERIFY(!state->isSaving());
    }

    // The back end's word on each field shows after a refused save, and goes with the next submit.
    void aRefusalShowsTheBackEndsWord() {
        backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"),
                         {{"name", Json::array({"Nome já usado."})}, {"starts_at", Json::array({"Data no passado."})}},
                         400);
        const std::unique_ptr<LeagueFormState> state = filled();
        QSignalSpy shown(state.get(), &LeagueFormState::fieldErrorsChanged);
        testing::waitFor(state->submit());
        QCOMPARE(shown.size(), 2);  // the checks, then the back end's word
        QVERIFY(!state->isSaving());
        QCOMPARE(state->fieldError(QStringLiteral("name")), std::optional<QString>(QStringLiteral("Nome já usado.")));
        QCOMPARE(state->fieldError(QStringLiteral("starts_at")),
                 std::optional<QString>(QStringLiteral("Data no passado.")));
        QCOMPARE(state->fieldError(QStringLiteral("description")), std::nullopt);
        QVERIFY(!state->currentLeague().id());
        QVERIFY(!state->isComplete());

        backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"), {{"detail", "Fora do ar."}}, 503);
        testing::waitFor(state->submit());
        QVERIFY(state->fieldErrors().isEmpty());
        QVERIFY(state->isComplete());
        QCOMPARE(saves().size(), 2);
    }

    // A reply that is no league ends the save and is told as a fault (the action logs it).
    void anUnreadableSaveEndsAsAFault() {
        backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"), Json::array(), 201);
        const std::unique_ptr<LeagueFormState> state = filled();
        QSignalSpy broke(state.get(), &LeagueFormState::saveBroke);
        QSignalSpy finished(state.get(), &LeagueFormState::saveFinished);
        testing::waitFor(state->submit());
        QCOMPARE(broke.size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!state->isSaving());
        QVERIFY(!state->currentLeague().id());
    }

    // A publish acts once however often pressed. Its word is said once the back end has it, even
    // after the form has gone; the end the form gets then is none, never a success of its own.
    void aPublishActsOnceAndSpeaksAfterTheFormWent() {
        const auto held = std::make_shared<FakeStream>();
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/publish/"),
                     [held](const RecordedRequest&) { return FakeReply::streamed(held, 200, "application/json"); });
        auto state = std::make_unique<LeagueFormState>(_world.services().api, nullptr);
        testing::waitFor(state->loadLeague(16));
        int said = 0;
        const auto word = [&said] { ++said; };
        QCoro::Task<std::optional<ActionEnd<std::monostate>>> first = state->publish(word);
        QVERIFY(state->publishing().isRunning());
        QVERIFY(!testing::waitFor(state->publish(word)).has_value());
        const QString path = QStringLiteral("/api/v1/leagues/16/publish/");
        QTRY_COMPARE(backend().requestsTo(QStringLiteral("POST"), path).size(), 1);
        state.reset();
        held->write("{}");
        held->close();
        QVERIFY(!testing::waitFor(std::move(first)).has_value());
        QCOMPARE(said, 1);
        QCOMPARE(backend().requestsTo(QStringLiteral("POST"), path).size(), 1);
    }

    // A refused publish ends on the back end's failure, without the word.
    void aRefusedPublishSaysNothing() {
        backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/publish/"),
                         {{"detail", "Esta liga não pode ser publicada."}}, 400);
        LeagueFormState state(_world.services().api, nullptr);
        testing::waitFor(state.loadLeague(16));
        int said = 0;
        const std::optional<ActionEnd<std::monostate>> end = testing::waitFor(state.publish([&said] { ++said; }));
        QVERIFY(end.has_value());
        QVERIFY(end->failure.has_value());
        QCOMPARE(int(end->failure->kind), int(Failure::Kind::refused));
        QCOMPARE(said, 0);
        QVERIFY(!state.publishing().isRunning());
    }

    // The draft to edit fills the form; a league that is not there is a refusal, the form untouched.
    void readsTheLeagueToEdit() {
        LeagueFormState state(_world.services().api, nullptr);
        QSignalSpy loaded(&state, &LeagueFormState::leagueLoaded);
        QList<Failure> failed;
        connect(&state, &LeagueFormState::leagueFailed, this,
                [&failed](const Failure& failure) { failed.append(failure); });
        testing::waitFor(state.loadLeague(999));
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(int(failed.first().kind), int(Failure::Kind::refused));
        QCOMPARE(state.form().name, QString());

        testing::waitFor(state.loadLeague(16));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(state.form().name, QStringLiteral("Minha liga de teste"));
        QCOMPARE(state.form().leagueType, league_rules::kSeries);
        QVERIFY(state.isReviewStep());
        QVERIFY(!state.form().startsAt.isEmpty());
    }
};

QTEST_MAIN(LeagueFormStateTest)
#include "tst_league_form_state.moc"
