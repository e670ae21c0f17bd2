// The hero store's state without its widgets, against the fake back end: the catalogue and the
// account read, a purchase and the catalogue read again; a refused purchase; and a read of the
// catalogue that a later one overtook.
#include "app_services.h"
#include "demo_world.h"
#include "ui/heroes/hero_store_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

const QString kStore = QStringLiteral("/api/v1/heroes/store/");

// The demo catalogue's places: the player owns the first three.
constexpr int kGemsOnly = 4;    // "Fênix", 2500 gems: more than the player has
constexpr int kAffordable = 5;  // "Sentinela", 250 gems or 1200 coins

QStringList namesOf(const std::vector<Hero>& heroes) {
    QStringList names;
    for (const Hero& hero : heroes)
        names.append(hero.name().value_or(QString()));
    return names;
}

}  // namespace

class HeroStoreStateTest : public WorldTest {
    Q_OBJECT
private:

    int requests(const char* method, const QString& path) const {
        return int(backend().requestsTo(QString::fromLatin1(method), path).size());
    }

    // The state once the catalogue and the account have been read.
    void startRead(HeroStoreState& state) {
        QSignalSpy loaded(&state, &HeroStoreState::heroesLoaded);
        state.start();
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && state.account().has_value(), 30000);
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // Read, bought with coins, the account and the catalogue read again: the hero is owned.
    void readAndBuy() {
        HeroStoreState state(_world.services().api, _world.services().session);
        startRead(state);
        QCOMPARE(state.catalogue().state(), Loadable<std::vector<Hero>>::State::value);
        QCOMPARE(int(state.heroes().size()), 6);
        const Hero hero = state.heroes()[kAffordable];
        QVERIFY(!hero.isOwned().value_or(false));
        const std::optional<std::int64_t> coinsBefore = state.account()->coinAmount();

        QSignalSpy buying(&state, &HeroStoreState::buyingChanged);
        QSignalSpy ended(&state, &HeroStoreState::purchaseEnded);
        QSignalSpy failed(&state, &HeroStoreState::purchaseFailed);
        QSignalSpy changed(&state, &HeroStoreState::heroesChanged);
        testing::waitFor(state.buy(hero, QStringLiteral("coin"), nullptr));
        QCOMPARE(requests("POST", QStringLiteral("/api/v1/heroes/6/buy/")), 1);
        // Bought, it stays running (its buttons off) until whoever closes the dialog ends it.
        QCOMPARE(buying.size(), 1);
        QCOMPARE(buying.at(0).at(0).toBool(), true);
        QVERIFY(state.isBuying());
        state.purchase().finish();
        QCOMPARE(buying.size(), 2);
        QCOMPARE(buying.at(1).at(0).toBool(), false);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), true);
        QVERIFY(failed.isEmpty());
        QCOMPARE(state.account()->coinAmount(), std::optional<std::int64_t>(*coinsBefore - 1200));
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 30000);
        QCOMPARE(requests("GET", kStore), 2);
        QVERIFY(state.heroes()[kAffordable].isOwned().value_or(false));
    }

    // Too few gems: the back end's refusal reaches the page as one, nothing is read again and the
    // next purchase may start.
    void refusedPurchase() {
        HeroStoreState state(_world.services().api, _world.services().session);
        startRead(state);
        const std::optional<Account> before = state.account();
        QSignalSpy ended(&state, &HeroStoreState::purchaseEnded);
        QSignalSpy failed(&state, &HeroStoreState::purchaseFailed);
        testing::waitFor(state.buy(state.heroes()[kGemsOnly], QStringLiteral("gem"), nullptr));
        QCOMPARE(failed.size(), 1);
        const auto failure = failed.first().first().value<Failure>();
        QCOMPARE(failure.kind, Failure::Kind::refused);
        QCOMPARE(failure.text, QStringLiteral("Saldo insuficiente."));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY(!state.isBuying());
        QCOMPARE(requests("GET", kStore), 1);
        QCOMPARE(state.account()->gemAmount(), before->gemAmount());
        QVERIFY(!state.heroes()[kGemsOnly].isOwned().value_or(false));
    }

    // A catalogue answering after a later read has given its own is dropped, and only the later
    // read is told.
    void anOvertakenCatalogueIsDropped() {
        auto held = std::make_shared<FakeStream>();
        const QByteArray late = QByteArray::fromStdString(Json::array({Json{{"id", 1}, {"name", "Antigo"}}}).dump());
        auto reads = std::make_shared<int>(0);
        backend().on(QStringLiteral("GET"), kStore, [held, late, reads](const RecordedRequest&) {
            if (++*reads == 1)
                return FakeReply::streamed(held, 200, "application/json", late.size());
            return FakeReply::json(Json::array({Json{{"id", 2}, {"name", "Novo"}}}));
        });
        HeroStoreState state(_world.services().api, _world.services().session);
        QSignalSpy loaded(&state, &HeroStoreState::heroesLoaded);
        QCoro::Task<> first = state.fetchHeroes();
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", kStore), 1, 30000);
        testing::waitFor(state.fetchHeroes());
        QCOMPARE(namesOf(state.heroes()), QStringList{QStringLiteral("Novo")});
        QCOMPARE(loaded.size(), 1);
        held->write(late);
        testing::waitFor(std::move(first));
        QCOMPARE(namesOf(state.heroes()), QStringList{QStringLiteral("Novo")});
        QCOMPARE(state.catalogue().state(), Loadable<std::vector<Hero>>::State::value);
        QCOMPARE(loaded.size(), 1);
    }

    // A catalogue that fails keeps the heroes read before and is told once.
    void aFailedReadKeepsTheCatalogue() {
        HeroStoreState state(_world.services().api, _world.services().session);
        startRead(state);
        backend().on(QStringLiteral("GET"), kStore, [](const RecordedRequest&) {
            return FakeReply::json({{"detail", "Fora do ar."}}, 503);
        });
        QSignalSpy failed(&state, &HeroStoreState::catalogueFailed);
        testing::waitFor(state.fetchHeroes());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().value<Failure>().kind, Failure::Kind::requestFailed);
        QCOMPARE(state.catalogue().state(), Loadable<std::vector<Hero>>::State::failed);
        QCOMPARE(int(state.heroes().size()), 6);
    }
};

QTEST_MAIN(HeroStoreStateTest)
#include "tst_hero_store_state.moc"
