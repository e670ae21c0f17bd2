// The battle pass tiles: a reward's state, look and click by its type, status and claim; a
// mission's ring and label; the level ring's decorator.
#include "models/api/battle_pass_mission.h"
#include "models/api/battle_pass_reward.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/battle_pass/currency_row.h"
#include "widgets/battle_pass/mission_item.h"
#include "widgets/battle_pass/rank_indicator.h"
#include "widgets/battle_pass/reward_item.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/rive/rive_asset_cache.h"
#include "widgets/rive/store_skin_rive.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace kestrova;

namespace {

// Builds reward id 7 in category FREE with amount 250 at the given level. A hero named Guardian is
// attached only when withHero is set and the type is neither COIN nor GEM, so currency rows never
// carry one.
BattlePassReward reward(std::int64_t level, const QString& type, const QString& status, bool withHero = true) {
    std::optional<RewardHero> hero;
    if (withHero && type != QLatin1String("COIN") && type != QLatin1String("GEM"))
        hero = RewardHero({.name = QStringLiteral("Guardião"), .thumbnailName = QStringLiteral("Guardian")});
    return BattlePassReward({.id = 7,
                             .level = level,
                             .category = QStringLiteral("FREE"),
                             .rewardType = type,
                             .rewardAmount = 250,
                             .hero = hero,
                             .status = status});
}

// A click in the middle of the tile, on the view a real click would reach there.
void click(QWidget* tile) {
    // Takes the visible child under the tile's point (50, 50), or the tile itself when it has
    // none, as the empty level-zero cell does. mapFrom converts the point into that child's
    // coordinates, so the press lands on the same spot.
    QWidget* target = tile->childAt(QPoint(50, 50));
    target = target != nullptr ? target : tile;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(tile, QPoint(50, 50)));
}

}  // namespace

// Registering these enums with the meta-type system lets them serve as QTest data columns read
// back with QFETCH.
Q_DECLARE_METATYPE(RewardStatus)
Q_DECLARE_METATYPE(RewardRarity)
Q_DECLARE_METATYPE(BorderShape)

class BattlePassTilesTest : public QObject {
    Q_OBJECT

    RiveAssetCache _heroes;

private slots:
    // Installs the theme on the application once, before any test slot builds a tile.
    void initTestCase() { installTheme(*qApp); }

    // Columns per row: the raw reward type and status strings, whether a claim is already in
    // flight, and the icon's expected state, rarity, border shape, badge image path (empty means
    // no badge) and clickability. Only the exact strings Disponível and Reivindicado map to
    // available and obtained. An empty status, or one that differs only in case, falls back to
    // locked. Heroes come out legendary in a circle, while other non-currency types get a circle
    // but stay common.
    void rewardTile_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("claiming");
        QTest::addColumn<RewardStatus>("state");
        QTest::addColumn<RewardRarity>("rarity");
        QTest::addColumn<BorderShape>("shape");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("clickable");

        const QString lock = QStringLiteral("assets/images/rebranding/Lock_Reward.png");
        const QString done = QStringLiteral("assets/images/rebranding/Obtained_Reward.png");
        const auto available = QStringLiteral("Disponível");
        const auto claimed = QStringLiteral("Reivindicado");
        const auto common = RewardRarity::common;
        const auto square = BorderShape::roundedSquare;
        // A currency reward that is available shows no badge and takes the click.
        QTest::newRow("coins available") << "COIN" << available << false << RewardStatus::available << common << square
                                         << QString() << true;
        QTest::newRow("gems claimed") << "GEM" << claimed << false << RewardStatus::obtained << common << square << done
                                      << false;
        QTest::newRow("coins locked") << "COIN"
                                      << "Bloqueado" << false << RewardStatus::locked << common << square << lock
                                      << false;
        // A null status string maps to locked, like any unknown status.
        QTest::newRow("empty status is locked")
            << "GEM" << QString() << false << RewardStatus::locked << common << square << lock << false;
        // The status match is case-sensitive, so the lower-cased word is read as locked.
        QTest::newRow("status differs in case")
            << "GEM"
            << "disponível" << false << RewardStatus::locked << common << square << lock << false;
        QTest::newRow("hero available") << "HERO" << available << false << RewardStatus::available
                                        << RewardRarity::legendary << BorderShape::circle << QString() << true;
        QTest::newRow("hero claimed") << "HERO" << claimed << false << RewardStatus::obtained << RewardRarity::legendary
                                      << BorderShape::circle << done << false;
        // A type that is neither currency nor hero still gets the circle border, but common
        // rarity.
        QTest::newRow("other type") << "SKIN" << available << false << RewardStatus::available << common
                                    << BorderShape::circle << QString() << true;
        // Even an available reward refuses the click while a claim is in flight.
        QTest::newRow("available, claim in flight")
            << "COIN" << available << true << RewardStatus::available << common << square << QString() << false;
    }
    void rewardTile() {
        QFETCH(QString, type);
        QFETCH(QString, status);
        QFETCH(bool, claiming);
        QFETCH(RewardStatus, state);
        QFETCH(RewardRarity, rarity);
        QFETCH(BorderShape, shape);
        QFETCH(QString, badge);
        QFETCH(bool, clickable);

        // Counts calls of the claim callback, so the final click can show that it fires exactly
        // once when the tile is clickable and never otherwise.
        int claims = 0;
        RewardItem item(
            _heroes, reward(3, type, status), [&claims] { ++claims; }, claiming);
        // Shown so that the click helper's childAt can find the visible child under the tile's
        // centre.
        item.show();
        RewardIcon* icon = item.icon();
        QVERIFY(icon != nullptr);
        QCOMPARE(icon->status(), state);
        QCOMPARE(icon->rarity(), rarity);
        QVERIFY(icon->shape() == shape);
        QCOMPARE(icon->badge(), badge);
        QCOMPARE(icon->isClickable(), clickable);
        // The cursor follows clickability: a pointing hand only where a click would claim.
        QCOMPARE(icon->cursor().shape(), clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // While claiming only the spinner shows; otherwise the content and no spinner.
        QCOMPARE(icon->spinner() != nullptr, claiming);
        QCOMPARE(icon->content() != nullptr, !claiming);
        click(&item);
        QCOMPARE(claims, clickable ? 1 : 0);
    }

    // The artboard column tells a null QString (no hero view may exist) from an empty literal,
    // which is a non-null string. So the SKIN row without a hero still expects a StoreSkinRive,
    // with an empty artboard name.
    void contentByType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withHero");
        QTest::addColumn<QString>("artboard");  // empty: no hero view at all
        QTest::newRow("coins") << "COIN" << true << QString();
        QTest::newRow("hero") << "HERO" << true << "Guardian";
        QTest::newRow("other type without a hero") << "SKIN" << false << "";
    }
    void contentByType() {
        QFETCH(QString, type);
        QFETCH(bool, withHero);
        QFETCH(QString, artboard);
        // An empty std::function stands for the claim action, so the click at the end must be
        // harmless.
        RewardItem item(_heroes, reward(2, type, QStringLiteral("Disponível"), withHero), {}, false);
        // findChild searches the whole subtree, so a hero view nested inside the icon is found
        // too.
        auto* hero = item.findChild<StoreSkinRive*>();
        if (artboard.isNull()) {
            QVERIFY(hero == nullptr);
        } else {
            QVERIFY(hero != nullptr);
            QCOMPARE(hero->params().artboardName, artboard);
            // The hero view is built with its animation inactive.
            QVERIFY(!hero->params().active);
        }
        // An available tile without a claim action takes the click and does nothing.
        click(&item);
    }

    // A level-zero reward becomes a bare 100×100 cell with no icon and no child widgets. Its claim
    // callback fails the test if a click ever reaches it.
    void levelZeroIsAnEmptyCell() {
        RewardItem item(
            _heroes, reward(0, QStringLiteral("COIN"), QStringLiteral("Disponível")), [] { QFAIL("no tap"); }, false);
        QCOMPARE(item.size(), QSize(100, 100));
        QVERIFY(item.icon() == nullptr);
        QVERIFY(item.findChildren<QWidget*>().isEmpty());
        click(&item);
    }

    // Fraction is done/target clamped to [0, 1]: 12/100 gives 0.12 and 14/10 gives 1.0. A zero
    // target or negative progress gives 0. The label is done/target, and in these rows only the
    // six-character 12/100 breaks after the slash. Five characters, as in 10/10 or -3/10, stay on
    // one line.
    void mission_data() {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("label");
        QTest::newRow("12 of 100: two lines") << qint64(12) << qint64(100) << 0.12 << "12/\n100";
        QTest::newRow("3 of 10: one line") << qint64(3) << qint64(10) << 0.3 << "3/10";
        QTest::newRow("five characters stay on one line") << qint64(10) << qint64(10) << 1.0 << "10/10";
        QTest::newRow("past the target") << qint64(14) << qint64(10) << 1.0 << "14/10";
        QTest::newRow("no target: an empty ring") << qint64(0) << qint64(0) << 0.0 << "0/0";
        QTest::newRow("progress without a target") << qint64(4) << qint64(0) << 0.0 << "4/0";
        QTest::newRow("negative progress") << qint64(-3) << qint64(10) << 0.0 << "-3/10";
    }
    void mission() {
        QFETCH(qint64, done);
        QFETCH(qint64, target);
        QFETCH(double, fraction);
        QFETCH(QString, label);
        const BattlePassMission mission({.name = QStringLiteral("Missão"),
                                         .description = QStringLiteral("Descrição"),
                                         .xpReward = 50,
                                         .targetValue = target,
                                         .playerProgress = MissionPlayerProgress({.currentProgress = done})});
        MissionItem item(mission);
        // The mission row has a fixed height, whatever its content.
        QCOMPARE(item.height(), MissionItem::kHeight);
        QCOMPARE(item.ring()->fraction(), fraction);
        QCOMPARE(item.ring()->label(), label);
        // Given a real width before grab, the paint path runs over the whole row.
        item.resize(360, MissionItem::kHeight);
        QVERIFY(!item.grab().isNull());
    }

    // The decorator shows only when the pass is paid and a non-empty image path is given. Either
    // condition missing hides it.
    void rankDecorator_data() {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("shown");
        QTest::newRow("paid pass with a decorator") << true << "assets/images/rebranding/PremiumBadge.png" << true;
        QTest::newRow("no paid pass") << false << "assets/images/rebranding/PremiumBadge.png" << false;
        QTest::newRow("paid pass, no decorator") << true << "" << false;
    }
    void rankDecorator() {
        QFETCH(bool, paid);
        QFETCH(QString, image);
        QFETCH(bool, shown);
        // The second argument is 1.5, yet fraction() must read 1.0, so the ring never reports more
        // than full.
        RankIndicator ring(4, 1.5, QStringLiteral("150/150"), paid, image);
        QCOMPARE(ring.showsDecorator(), shown);
        QCOMPARE(ring.fraction(), 1.0);
        QVERIFY(!ring.grab().isNull());
    }

    // value() jumps to the new amount at once, while shownValue() rolls there over time. QTRY
    // polls the event loop for up to 30 s until the displayed 1200 has counted down to 900.
    void currencyRowRollsToTheNewAmount() {
        CurrencyRow row(QStringLiteral("assets/images/coin.png"), 1200);
        QCOMPARE(row.counter()->value(), 1200);
        QCOMPARE(row.counter()->shownValue(), 1200.0);
        row.setAmount(900);
        QCOMPARE(row.counter()->value(), 900);
        QTRY_COMPARE_WITH_TIMEOUT(row.counter()->shownValue(), 900.0, 30000);
    }
};

// Creates the QApplication that initTestCase installs the theme on, then runs every private slot
// in order.
QTEST_MAIN(BattlePassTilesTest)
#include "tst_battle_pass_tiles.moc"
