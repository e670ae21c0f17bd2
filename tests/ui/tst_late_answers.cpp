// What the player is told of a request that moves money or ownership is what the back end did,
// over the fake back end: an answer that comes after the connect time-out but within the receive
// time-out is an answer; one that never comes is settled by reading again what the request may
// have changed, so the page shows it bought and charged, or neither, and the header follows.
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "test_support.h"
#include "ui/battle_pass/battle_pass_state.h"
#include "ui/heroes/hero_store_state.h"
#include "ui/league_page/league_page_state.h"
#include "ui/payment.h"
#include "ui/store/coin_order_state.h"
#include "ui/wallet/wallet_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// The client's waits, short; each peer's delay well clear of the wait it is measured against.
constexpr auto kConnect = 400ms;
constexpr auto kReceive = 2000ms;
constexpr auto kLate = 1000ms;   // past the connect time-out, within the receive time-out
constexpr auto kNever = 8000ms;  // past the receive time-out: the client has stopped waiting
constexpr int kWait = 30000;

enum class Peer {
    late,        // does it, answers late
    doneSilent,  // does it, the answer never reaches the client
    stalled,     // takes the request, neither does it nor answers
};

// How a press ended, as the player sees it.
struct Seen {
    bool done = false;
    QString said;  // the word of success, or the failure's text
};

}  // namespace

class LateAnswersTest : public WorldTest {
    Q_OBJECT
private:
    std::unique_ptr<ManualClock> _clock;

    std::int64_t header(const char* field) const {
        const auto& account = services().header.account();
        if (!account)
            return -1;
        const auto& amount = QByteArray(field) == "coin" ? account->coinAmount() : account->gemAmount();
        return amount.value_or(-1);
    }

    void arrange(Peer peer, const QString& path) {
        if (peer == Peer::stalled)
            backend().on(QStringLiteral("POST"), path,
                         [](const RecordedRequest&) { return FakeReply::stalled(FakeReply::Stall::BeforeHeaders); });
        else
            backend().answerLate(QStringLiteral("POST"), path, peer == Peer::late ? kLate : kNever);
    }

    Seen battlePass() {
        BattlePassState state(services().api, services().session);
        testing::waitFor(state.load());
        QSignalSpy failed(&state, &BattlePassState::purchaseFailed);
        Seen seen;
        testing::waitFor(state.buy(QStringLiteral("coin"), [&seen](const QString& text) { seen.said = text; }));
        if (!failed.isEmpty())
            seen.said = BattlePassState::purchaseFailureText(failed[0][0].value<Failure>(), QStringLiteral("coin"));
        // What the page shows after the purchase is the pass as read last.
        seen.done = state.pass() != nullptr && state.pass()->playerProgress().hasPaidPass();
        return seen;
    }

    Seen hero() {
        HeroStoreState state(services().api, services().session);
        QSignalSpy loaded(&state, &HeroStoreState::heroesLoaded);
        state.start();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && state.account().has_value(), kWait); }();
        const Hero sentinel = state.heroes()[5];
        QSignalSpy failed(&state, &HeroStoreState::purchaseFailed);
        QSignalSpy ended(&state, &HeroStoreState::purchaseEnded);
        Seen seen;
        testing::waitFor(
            state.buy(sentinel, QStringLiteral("coin"), [&seen](const QString& text) { seen.said = text; }));
        if (!failed.isEmpty())
            seen.said = failed[0][0].value<Failure>().text;
        // The catalogue read again after a purchase marks the hero owned: its card reads COMPRADO.
        if (ended.size() == 1 && ended[0][0].toBool())
            [&] { QTRY_VERIFY_WITH_TIMEOUT(state.heroes()[5].isOwned().value_or(false), kWait); }();
        seen.done = state.heroes()[5].isOwned().value_or(false);
        return seen;
    }

    Seen order() {
        CoinOrderState state(services().api, services().session, *_clock);
        testing::waitFor(state.changeCart(GemPack({.id = 2}), true));
        Seen seen;
        try {
            const QString id = testing::waitFor(state.placeOrder());
            // The checkout reads the order by that id and shows its PIX code.
            CoinOrderState checkout(services().api, services().session, *_clock);
            checkout.watchOrder(id);
            [&] { QTRY_VERIFY_WITH_TIMEOUT(checkout.order().hasValue(), kWait); }();
            seen.said = checkout.order().value()->publicId().value_or(QString());
            seen.done = !checkout.order().value()->pixCopyAndPaste().value_or(QString()).isEmpty();
        } catch (const CustomApiError& error) {
            seen.said = error.message;
            testing::waitFor(state.loadCart());
            // The cart still holds what was not ordered.
            if (state.contents().isEmpty())
                seen.said = QStringLiteral("the cart was emptied");
        }
        return seen;
    }

    Seen withdrawal() {
        WalletState state(services().api, services().session, _clock.get());
        testing::waitFor(state.loadAccount());
        QSignalSpy refused(&state, &WalletState::withdrawalRefused);
        Seen seen;
        const WalletState::End end = testing::waitFor(
            state.withdraw(CashOut({.gemAmount = 250,
                                    .fullName = QStringLiteral("Maria Souza"),
                                    .bankName = QStringLiteral("Nu Pagamentos S.A. - Instituição de Pagamento"),
                                    .bankCode = 260,
                                    .pixKey = QStringLiteral("12345678909"),
                                    .pixKeyType = QStringLiteral("CPF")})));
        seen.done = end == WalletState::End::done;
        // As the page does once the withdrawal is sent.
        if (seen.done)
            testing::waitFor(state.loadAccount());
        if (!refused.isEmpty())
            seen.said = refused[0][0].value<Failure>().text;
        return seen;
    }

    Seen claim() {
        BattlePassState state(services().api, services().session);
        testing::waitFor(state.load());
        QSignalSpy failed(&state, &BattlePassState::claimFailed);
        testing::waitFor(state.claim(3));
        Seen seen;
        if (!failed.isEmpty())
            seen.said = failed[0][1].value<Failure>().text;
        for (const BattlePassReward& reward : state.rewards())
            if (reward.id() == 3)
                seen.done = reward.status() == QLatin1String("Reivindicado");
        return seen;
    }

    Seen conversion() {
        WalletState state(services().api, services().session, _clock.get());
        testing::waitFor(state.loadAccount());
        QSignalSpy refused(&state, &WalletState::conversionRefused);
        Seen seen;
        seen.done = testing::waitFor(state.convert(100)) == WalletState::End::done;
        if (!refused.isEmpty())
            seen.said = refused[0][0].value<Failure>().text;
        return seen;
    }

    // The join as the league page runs it.
    Seen leagueJoin() {
        QObject page;  // where the league page's client bar shows
        LeaguePageState state(services().api, 1, *_clock, &page);
        testing::waitFor(state.loadLeague());
        Seen seen;
        QCoro::Task<std::optional<ActionEnd<std::monostate>>> joining =
            state.joinAction().run([&state, &seen, user = QPointer<UserSession>(services().session.user())] {
                return paidThenReread(
                    state.joinRequest(), user, [&seen](const QString& text) { seen.said = text; },
                    QStringLiteral("Inscrição na liga realizada com sucesso!"));
            });
        const std::optional<ActionEnd<std::monostate>> end = testing::waitFor(std::move(joining));
        if (end && end->value)
            state.markJoined(services().session.user()->account());
        else if (end && end->failure)
            seen.said = end->failure->text;
        seen.done = state.league().value() && state.league().value()->hasJoined().value_or(false);
        return seen;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
        _clock = std::make_unique<ManualClock>(
            *DateTime::fromMicrosecondsSinceEpoch(QDateTime::currentMSecsSinceEpoch() * 1000, false));
        // The header shows the account as the back end has it before the press.
        testing::waitFor(services().session.user()->refresh());
        services().api.setTimeouts(kConnect, kReceive);
    }
    void cleanup() {
        _world.stop();
        _clock.reset();
    }

    void whatTheBackEndDidIsShown_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("posted");    // the path as the request went
        QTest::addColumn<QString>("currency");  // the header's balance it moves
        QTest::addColumn<int>("cost");
        QTest::addColumn<QString>("success");  // what the player reads when it went through
        QTest::addColumn<bool>("clientBar");   // its failure shows in the HTTP client's bar
        QTest::addColumn<int>("peer");
        const struct {
            const char* flow;
            const char* path;
            const char* posted;
            const char* currency;
            int cost;  // negative: a gain
            const char* success;
            bool clientBar;
        } flows[] = {
            {"battle pass", "/api/v1/seasons/current/pass/buy/", nullptr, "coin", 1200,
             "Passe de batalha adquirido com sucesso!", false},
            {"hero", "/api/v1/heroes/:id/buy/", "/api/v1/heroes/6/buy/", "coin", 1200,
             "Sentinela comprado com sucesso!", true},
            {"PAGAR", "/api/v1/orders/", nullptr, "coin", 0, "ped-0001", true},
            {"withdrawal", "/api/v1/cash_out/", nullptr, "gem", 250, "", false},
            {"reward claim", "/api/v1/seasons/current/pass/rewards/:id/claim/",
             "/api/v1/seasons/current/pass/rewards/3/claim/", "coin", -150, "", false},
            {"gem conversion", "/api/v1/gem_converter/", nullptr, "gem", 100, "", true},
            {"league join", "/api/v1/leagues/:id/participants/", "/api/v1/leagues/1/participants/", "coin", 100,
             "Inscrição na liga realizada com sucesso!", true},
        };
        const struct {
            const char* name;
            Peer peer;
        } peers[] = {{"answered late", Peer::late},
                     {"done, never answered", Peer::doneSilent},
                     {"not done, never answered", Peer::stalled}};
        for (const auto& each : flows)
            for (const auto& peer : peers)
                QTest::addRow("%s: %s", each.flow, peer.name)
                    << QString::fromUtf8(each.flow) << QString::fromLatin1(each.path)
                    << QString::fromLatin1(each.posted != nullptr ? each.posted : each.path)
                    << QString::fromLatin1(each.currency) << each.cost << QString::fromUtf8(each.success)
                    << each.clientBar << int(peer.peer);
    }

    void whatTheBackEndDidIsShown() {
        QFETCH(QString, flow);
        QFETCH(QString, path);
        QFETCH(QString, posted);
        QFETCH(QString, currency);
        QFETCH(int, cost);
        QFETCH(QString, success);
        QFETCH(bool, clientBar);
        QFETCH(int, peer);
        const QByteArray field = currency.toLatin1();
        const std::int64_t before = header(field);
        QVERIFY(before > 0);
        arrange(Peer(peer), path);
        RecordingErrorPresenter bars;
        Seen seen;
        if (flow == QLatin1String("battle pass"))
            seen = battlePass();
        else if (flow == QLatin1String("hero"))
            seen = hero();
        else if (flow == QLatin1String("PAGAR"))
            seen = order();
        else if (flow == QLatin1String("withdrawal"))
            seen = withdrawal();
        else if (flow == QLatin1String("reward claim"))
            seen = claim();
        else if (flow == QLatin1String("gem conversion"))
            seen = conversion();
        else
            seen = leagueJoin();

        const bool done = Peer(peer) != Peer::stalled;
        QCOMPARE(seen.done, done);
        if (done) {
            QCOMPARE(seen.said, success);
        } else {
            // A real failure shows what it is; nothing was taken. Qt does not tell when a request
            // without a body went out on a new plain-HTTP connection (over TLS it does), so the
            // development back end's stall may be told as a connection time-out.
            QVERIFY2(seen.said == QStringLiteral("Tempo máximo excedido") ||
                         seen.said == QStringLiteral("Tempo máximo de conexão excedido"),
                     qPrintable(seen.said));
        }
        // No failure is shown of what went through; a real failure is shown once.
        QCOMPARE(int(bars.presented.size()), !done && clientBar ? 1 : 0);
        // The header shows what the back end now holds.
        QTRY_COMPARE_WITH_TIMEOUT(header(field), done ? before - cost : before, kWait);
        // One press, one request: nothing is sent again on the player's behalf.
        QCOMPARE(backend().requestsTo(QStringLiteral("POST"), posted).size(), 1);
    }
};

QTEST_MAIN(LateAnswersTest)
#include "tst_late_answers.moc"
