// The hero choice of a new account and the wardrobe against the fake back end: the requests, their
// order and bodies, where the player lands, and what the pages show.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/services/local_storage_service.h"
#include "demo_accounts.h"
#include "demo_world.h"
#include "models/api/account.h"
#include "repo/account_repo.h"
#include "theme/vantor_aura/theme.h"
#include "ui/heroes/select_avatar_and_username_screen.h"
#include "ui/heroes/wardrobe_screen.h"
#include "ui/lobby/lobby_screen.h"
#include "wait.h"
#include "widgets/animated_value.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "world_test.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

Json ownedEntry(int entryId, int heroId, Json artboard) {
    return {{"id", entryId},
            {"hero", {{"id", heroId}, {"name", "Herói"}, {"artboard_name", artboard}, {"is_owned", true}}}};
}

}  // namespace

class HeroScreensTest : public WorldTest {
    Q_OBJECT
private:

    QString stack() const { return router().activeChild() ? router().activeChild()->describeStack() : QString(); }

    // The newcomer signed in, as the sign-in page leaves it; `changes` to its stored copy.
    void signInNewcomer(const std::function<void(Json&)>& changes = {}) {
        AccountRepository repo(_world.services().api, nullptr, false);
        Account credentials(
            AccountFields{.email = QString::fromLatin1(kNewcomerEmail), .password = _world.demo().password});
        Account account = testing::waitFor(repo.login(credentials));
        testing::waitFor(_world.services().session.setUser(account));
        if (changes) {
            Json stored = account.toJson();
            changes(stored);
            stored["token"] = nullptr;
            testing::waitFor(_world.services().session.setUser(Account::fromJson(stored)));
        }
        _world.services().preferences.setValue(QStringLiteral("hasShownTour"), true);
    }

    // The app, sent by the lobby to the hero choice, loaded.
    SelectAvatarAndUsernameScreen* openChoice() {
        _world.showApp();
        SelectAvatarAndUsernameScreen* screen = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((screen = _world.app()->findChild<SelectAvatarAndUsernameScreen*>()) != nullptr,
                                     30000);
            QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 30000);
        }();
        return screen;
    }

    WardrobeScreen* openWardrobe() {
        _world.signIn();
        _world.showApp();
        WardrobeScreen* screen = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000);
            testing::waitFor(router().navigate(AppRouter::dashboardPath(WardrobeRoute::kName)));
            QTRY_VERIFY_WITH_TIMEOUT((screen = _world.app()->findChild<WardrobeScreen*>()) != nullptr, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 30000);
        }();
        return screen;
    }

    QStringList heroRequests() const {
        QStringList seen;
        for (const RecordedRequest& request : _world.backend().requests())
            if (request.path.contains(QStringLiteral("avatar_and_username")) ||
                request.path.endsWith(QStringLiteral("/equip/")))
                seen.append(request.method + QLatin1Char(' ') + request.path);
        return seen;
    }

private Q_SLOTS:
    void initTestCase() {
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    // The avatar at the chosen hero's owned position goes out with the stored username, then the
    // equip of that entry; the stored account wears it and the dashboard holds only the lobby.
    void choiceUpdatesThenEquips() {
        signInNewcomer();
        SelectAvatarAndUsernameScreen* screen = openChoice();
        QCOMPARE(int(screen->entries().size()), 3);
        QVERIFY(screen->leftArrow()->isHidden());
        QVERIFY(screen->rightArrow()->isHidden());
        click(screen->card(1));
        QCOMPARE(screen->selectedPosition(), 1);
        QCOMPARE(screen->workingAccount()->avatarId(), std::optional<std::int64_t>(2));
        const std::int64_t entry = *screen->entries()[1].second.id();
        click(screen->chooseButton());
        QCOMPARE(screen->chooseButton()->params().text, QStringLiteral("CARREGANDO"));
        QVERIFY(!screen->chooseButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(stack(), QStringLiteral("LobbyRoute"), 30000);
        QCOMPARE(heroRequests(), (QStringList{QStringLiteral("PATCH /api/v1/accounts/2/avatar_and_username/"),
                                              QStringLiteral("POST /api/v1/inventory/%1/equip/").arg(entry)}));
        const Json body =
            _world.backend()
                .requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/2/avatar_and_username/"))
                .first()
                .json();
        QCOMPARE(body.size(), std::size_t(33));
        QVERIFY(body["avatar_id"] == Json(2));
        QVERIFY(body["username"] == Json("novato"));
        const std::optional<Account> stored = testing::waitFor(_world.services().session.getCurrentUser());
        QCOMPARE(stored->avatarId(), std::optional<std::int64_t>(2));
        QCOMPARE(stored->equippedHero()->id(), std::optional<std::int64_t>(entry));
    }

    // The avatars and the owned heroes are asked for together: the second request goes out while
    // the first still waits for its answer, and the choice shows once both have come.
    void choiceAsksForBothAtOnce() {
        const QString avatarsPath = QStringLiteral("/api/v1/avatars/");
        auto held = std::make_shared<FakeStream>();
        auto body = std::make_shared<QByteArray>();
        const FakeBackend::Handler avatars = _world.backend().handlerOf(QStringLiteral("GET"), avatarsPath);
        _world.backend().on(QStringLiteral("GET"), avatarsPath, [held, body, avatars](const RecordedRequest& request) {
            *body = avatars(request).body;
            return FakeReply::streamed(held, 200, "application/json", body->size());
        });
        signInNewcomer();
        _world.showApp();
        SelectAvatarAndUsernameScreen* screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = _world.app()->findChild<SelectAvatarAndUsernameScreen*>()) != nullptr,
                                 30000);
        QTRY_COMPARE_WITH_TIMEOUT(_world.backend().requestsTo(QStringLiteral("GET"), avatarsPath).size(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !_world.backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/inventory/")).isEmpty(),
            30000);
        QVERIFY(screen->isLoading());
        held->write(*body);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 30000);
        QCOMPARE(int(screen->entries().size()), 3);
    }

    void choiceLoadFails_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("told");
        QTest::newRow("field errors") << 400 << QStringLiteral(R"({"avatar": ["Avatar indisponível."]})")
                                      << QStringLiteral("Avatar indisponível.");
        QTest::newRow("outage") << 503 << QStringLiteral(R"({"detail": "Fora do ar."})")
                                << QStringLiteral("Erro ao carregar dados");
        QTest::newRow("unreadable") << 200 << QStringLiteral(R"({"avatars": 1})")
                                    << QStringLiteral("Erro ao carregar dados");
    }
    // A read that fails opens the page without cards and says why: the back end's first field
    // error, or the page's own words.
    void choiceLoadFails() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, told);
        const Json reply = Json::parse(body.toStdString());
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/avatars/"),
                            [reply, status](const RecordedRequest&) { return FakeReply::json(reply, status); });
        signInNewcomer();
        SelectAvatarAndUsernameScreen* screen = openChoice();
        QVERIFY(screen->entries().empty());
        const auto shown = [&] {
            for (const SnackBarRequest& snack : _world.shownSnacks())
                if (snack.text == told)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 30000);
    }

    // Without a card chosen and without a stored avatar nothing is sent.
    void nothingChosenNothingSent() {
        signInNewcomer();
        SelectAvatarAndUsernameScreen* screen = openChoice();
        click(screen->chooseButton());
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Selecione um dos personagens")});
        QVERIFY(heroRequests().isEmpty());
    }

    // An account that already has its avatar and nothing chosen: only the account update, never
    // the owned hero at position -1.
    void storedAvatarNothingChosenSendsOnlyTheUpdate() {
        signInNewcomer([](Json& account) {
            account["avatar_id"] = 3;
            account["username"] = nullptr;
        });
        _world.backend().on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/2/avatar_and_username/"),
                            [](const RecordedRequest& request) {
                                Json account = request.json();
                                account["username"] = "novato";
                                return FakeReply::json(account);
                            });
        SelectAvatarAndUsernameScreen* screen = openChoice();
        click(screen->chooseButton());
        QTRY_COMPARE_WITH_TIMEOUT(stack(), QStringLiteral("LobbyRoute"), 30000);
        QCOMPARE(heroRequests(), QStringList{QStringLiteral("PATCH /api/v1/accounts/2/avatar_and_username/")});
    }

    // Still without a username after the choice: the profile above the lobby, which waits there
    // instead of sending the player back to the hero choice.
    void withoutUsernameTheProfile() {
        signInNewcomer([](Json& account) { account["username"] = nullptr; });
        _world.backend().on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/2/avatar_and_username/"),
                            [](const RecordedRequest& request) { return FakeReply::json(request.json()); });
        SelectAvatarAndUsernameScreen* screen = openChoice();
        click(screen->card(0));
        click(screen->chooseButton());
        QTRY_COMPARE_WITH_TIMEOUT(stack(), QStringLiteral("LobbyRoute,ProfileRoute"), 30000);
        const auto patched = _world.backend().requestsTo(QStringLiteral("PATCH"),
                                                         QStringLiteral("/api/v1/accounts/2/avatar_and_username/"));
        QCOMPARE(patched.size(), 1);
        QVERIFY(patched.first().json()["username"].is_null());
        // The lobby beneath has read the stored account and waits for the profile, staying put.
        const auto* lobby = _world.app()->findChild<LobbyScreen*>();
        QVERIFY(lobby != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(lobby->awaitsProfile(), 30000);
        QCOMPARE(stack(), QStringLiteral("LobbyRoute,ProfileRoute"));
    }

    void arrows_data() {
        QTest::addColumn<int>("cards");
        QTest::newRow("four") << 4;
        QTest::newRow("five") << 5;
    }
    // Heroes without an artboard are left out but keep their owned position; the arrows follow the strip.
    void arrows() {
        QFETCH(int, cards);
        Json owned = Json::array({ownedEntry(50, 9, nullptr)});
        for (int i = 0; i < cards; ++i)
            owned.push_back(ownedEntry(51 + i, 1 + i % 3, i % 2 == 0 ? "Villager" : "Ronin"));
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/inventory/"), owned);
        signInNewcomer();
        SelectAvatarAndUsernameScreen* screen = openChoice();
        QCOMPARE(int(screen->entries().size()), cards);
        QCOMPARE(screen->entries()[0].first, 1);
        QVERIFY(screen->leftArrow()->isHidden());
        QVERIFY(!screen->rightArrow()->isHidden());
        // Owned position 1 is the second avatar; position 4 and beyond have none.
        click(screen->card(0));
        QCOMPARE(screen->workingAccount()->avatarId(), std::optional<std::int64_t>(2));
        screen->selectItem(4);
        QCOMPARE(screen->selectedPosition(), 1);
        screen->onArrowClick(true);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->leftArrow()->isHidden(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->strip()->horizontalScrollBar()->value(), 355, 30000);
        // A leaving arrow takes no click while it fades out, and is gone once it has.
        QCOMPARE(screen->rightArrow()->isEnabled(), cards != 4);
        QTRY_COMPARE_WITH_TIMEOUT(screen->rightArrow()->isHidden(), cards == 4, 30000);
    }

    // Choosing and hovering move each part of a card on its own time and curve, from where it is;
    // the cards stay (a choice moves between them) and nothing runs once they have moved.
    void cardsMoveTheirParts() {
        // As the program's start-up leaves it.
        testing::waitFor(_world.services().heroes.prefetch());
        signInNewcomer();
        SelectAvatarAndUsernameScreen* screen = openChoice();
        HeroChoiceCard* first = screen->card(0);
        HeroChoiceCard* second = screen->card(1);
        // Our own drawing of the hero stands in for its thumbnail.
        QVERIFY(first->findChild<StoreSkinRive*>() == nullptr);
        QCOMPARE(first->cardHeight(), 350.0);
        QCOMPARE(first->pictureSide(), 600.0);
        QCOMPARE(first->glowInset(), -60.0);
        QCOMPARE(first->markerOpacity(), 0.0);
        const auto running = [](HeroChoiceCard* card) {
            QList<int> durations;
            for (AnimatedValue* part : card->animations())
                if (part->isRunning())
                    durations.append(part->durationMs());
            return durations;
        };
        const auto finish = [](HeroChoiceCard* card) {
            for (AnimatedValue* part : card->animations())
                part->finish();
        };

        // Hovering: the picture grows in 200 ms and the lines slide in 300 ms; the rest stays.
        first->setHovered(true);
        QCOMPARE(running(first), (QList<int>{200, 300}));
        finish(first);
        QCOMPARE(first->pictureSide(), 630.0);
        QCOMPARE(first->glowInset(), 20.0);
        QCOMPARE(first->cardHeight(), 350.0);
        first->setHovered(false);
        finish(first);
        QCOMPARE(first->pictureSide(), 600.0);
        QCOMPARE(first->glowInset(), -60.0);

        // Choosing: the card grows in 200 ms, the marker fades in 150 ms and drops in 200 ms.
        screen->selectItem(screen->entries()[1].first);
        QCOMPARE(screen->card(1), second);
        QVERIFY(second->isSelected());
        QCOMPARE(running(second), (QList<int>{300, 150, 200, 200}));
        finish(second);
        QCOMPARE(second->cardHeight(), 410.0);
        QCOMPARE(second->markerOpacity(), 1.0);
        QCOMPARE(second->markerDrop(), 5.5);
        QCOMPARE(second->glowInset(), 20.0);

        // Another choice moves the first card back on the same parts.
        screen->selectItem(screen->entries()[0].first);
        QVERIFY(first->isSelected() && !second->isSelected());
        QVERIFY(!running(second).isEmpty());
        finish(first);
        finish(second);
        QCOMPARE(second->cardHeight(), 350.0);
        QCOMPARE(second->markerOpacity(), 0.0);
        QCOMPARE(second->markerDrop(), 12.0);
        // A card that nothing moved (the pointer may rest on one) runs nothing.
        for (int i = 0; i < int(screen->entries().size()); ++i)
            if (!screen->card(i)->isHovered())
                QVERIFY(running(screen->card(i)).isEmpty());
    }

    // Opens on the equipped hero ("Salvo"); another tile turns the button to "Salvar"; saving equips
    // it, the header follows and the short success snack shows.
    void wardrobeSavesTheSelection() {
        WardrobeScreen* screen = openWardrobe();
        QCOMPARE(int(screen->inventory().size()), 3);
        QCOMPARE(screen->selectedIndex(), 0);
        QVERIFY(screen->isEquipped(0));
        QCOMPARE(screen->saveButton()->params().child, QStringLiteral("Salvo"));
        QVERIFY(!screen->saveButton()->isEnabled());
        QCOMPARE(screen->preview()->params().artboardName, QStringLiteral("Guardian"));

        click(screen->tile(2));
        QCOMPARE(screen->selectedIndex(), 2);
        QCOMPARE(screen->saveButton()->params().child, QStringLiteral("Salvar"));
        QCOMPARE(screen->preview()->params().artboardName, QStringLiteral("Ronin"));
        const std::int64_t entry = *screen->inventory()[2].id();
        click(screen->saveButton());
        QVERIFY(!screen->saveButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(screen->isEquipped(2), 30000);
        QCOMPARE(heroRequests(), QStringList{QStringLiteral("POST /api/v1/inventory/%1/equip/").arg(entry)});
        QCOMPARE(_world.services().header.account()->equippedHero()->id(), std::optional<std::int64_t>(entry));
        QCOMPARE(screen->saveButton()->params().child, QStringLiteral("Salvo"));
        QTRY_COMPARE_WITH_TIMEOUT(_world.shownSnacks().size(), 1, 30000);
        QCOMPARE(_world.shownSnacks().first().text, QStringLiteral("Ronin equipado com sucesso!"));
        QCOMPARE(_world.shownSnacks().first().duration, std::chrono::milliseconds(700));
    }

    void wardrobeEquipRefused() {
        WardrobeScreen* screen = openWardrobe();
        _world.backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/inventory/:id/equip/"),
                            [](const RecordedRequest&) {
                                return FakeReply::json({{"detail", "Indisponível."}}, 400);
                            });
        click(screen->tile(1));
        click(screen->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(screen->saveButton()->isEnabled(), 30000);
        QCOMPARE(_world.snackTexts(), (QStringList{QStringLiteral("Indisponível."),
                                                   QStringLiteral("Falha ao equipar: Erro nos dados enviados")}));
        QVERIFY(screen->isEquipped(0));
        QCOMPARE(screen->selectedIndex(), 1);
    }

    void wardrobeLoadFails() {
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/store/"), [](const RecordedRequest&) {
            return FakeReply::json({{"detail", "Fora do ar."}}, 503);
        });
        WardrobeScreen* screen = openWardrobe();
        QVERIFY(screen->inventory().empty());
        QCOMPARE(screen->saveButton()->params().child, QStringLiteral("Salvo"));
        QVERIFY(!screen->preview()->isVisible());
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Tivemos um problema ao carregar os dados.")));
    }
};

QTEST_MAIN(HeroScreensTest)
#include "tst_hero_screens.moc"
