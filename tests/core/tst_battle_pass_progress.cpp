// The battle pass ring: the XP inside the level reached, over levels in any order.
#include "game/battle_pass_progress.h"
#include "models/api/battle_pass.h"

#include <QTest>

#include <limits>

using namespace kestrova;

namespace {

using Levels = std::vector<std::pair<std::int64_t, std::int64_t>>;  // level number, XP to unlock

// Tests rankProgress, which takes the battle pass levels, the player's level and the player's XP,
// and gives the fraction of the current step completed plus a gained/needed label. Each data row
// lists levels as pairs of level number and XP to unlock. levelsOf turns those pairs into
// BattlePassLevel values. progress then checks the fraction and the label, and checks that the
// fraction stays between 0 and 1. The rows cover unsorted input, XP below or past the step, the
// top level, missing levels, flat and falling steps, and the ends of the 64-bit range.
std::vector<BattlePassLevel> levelsOf(const Levels& levels) {
    std::vector<BattlePassLevel> out;
    for (const auto& [number, xp] : levels)
        out.push_back(BattlePassLevel({.level = number, .xpToUnlock = xp}));
    return out;
}

}  // namespace

// Registers Levels with Qt's type system so it can be a QTest column type and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Levels)

class BattlePassProgressTest : public QObject {
    Q_OBJECT

private slots:
    void progress_data() {
        QTest::addColumn<Levels>("levels");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<qint64>("xp");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("label");

        // Worked example: level 2 starts at 100 XP and level 3 at 250, so the step is 150 wide.
        // 160 XP is 60 into that step, and 60/150 gives 0.4.
        const Levels three = {{1, 0}, {2, 100}, {3, 250}};
        QTest::newRow("inside a level") << three << qint64(2) << qint64(160) << 0.4 << "60/150";
        QTest::newRow("received out of order")
            << Levels{{3, 250}, {1, 0}, {2, 100}} << qint64(2) << qint64(160) << 0.4 << "60/150";
        QTest::newRow("at the level's start") << three << qint64(1) << qint64(0) << 0.0 << "0/100";
        // 40 XP is below level 2's start of 100, so progress is held at 0 rather than going
        // negative.
        QTest::newRow("XP below the level's start") << three << qint64(2) << qint64(40) << 0.0 << "0/150";
        QTest::newRow("XP past the next level") << three << qint64(1) << qint64(900) << 1.0 << "100/100";
        // At the top level the step shown is the last one, from 100 to 250, and it is shown full.
        // A level past the end of the list, such as 7, is shown the same way.
        QTest::newRow("top level: the last step") << three << qint64(3) << qint64(260) << 1.0 << "150/150";
        QTest::newRow("top level past the list") << three << qint64(7) << qint64(0) << 1.0 << "150/150";
        // A zero-width step (from 100 to 100), a single level or no levels at all each give a full
        // 1/1 label rather than 0/0.
        QTest::newRow("top level, equal last steps")
            << Levels{{1, 0}, {2, 100}, {3, 100}} << qint64(3) << qint64(100) << 1.0 << "1/1";
        QTest::newRow("one level") << Levels{{1, 0}} << qint64(1) << qint64(50) << 1.0 << "1/1";
        QTest::newRow("no levels") << Levels{} << qint64(0) << qint64(0) << 1.0 << "1/1";
        // Level 1 is not in the list, so its start counts as 0 XP and level 2's 100 XP ends the
        // step: 40/100 gives 0.4.
        QTest::newRow("level missing: counts from 0")
            << Levels{{2, 100}, {3, 250}} << qint64(1) << qint64(40) << 0.4 << "40/100";
        QTest::newRow("level 0 before level 1") << Levels{{1, 50}} << qint64(0) << qint64(10) << 0.2 << "10/50";
        QTest::newRow("flat step, reached")
            << Levels{{1, 100}, {2, 100}, {3, 300}} << qint64(1) << qint64(100) << 1.0 << "1/1";
        // Level 2 needs less XP than level 1, so the step falls; 50 XP is below level 1's 200,
        // which gives 0/1.
        QTest::newRow("falling step, not reached")
            << Levels{{1, 200}, {2, 100}, {3, 300}} << qint64(1) << qint64(50) << 0.0 << "0/1";
        // Levels and XP at the ends of the range: the differences stop at the range's end.
        constexpr qint64 top = std::numeric_limits<qint64>::max();
        constexpr qint64 bottom = std::numeric_limits<qint64>::min();
        const QString full = QString::number(top) + "/" + QString::number(top);
        // The step from the minimum to the maximum 64-bit value would overflow, so the expected
        // label stops at max/max.
        QTest::newRow("extreme step") << Levels{{1, bottom}, {2, top}} << qint64(1) << qint64(0) << 1.0 << full;
        QTest::newRow("extreme last step") << Levels{{1, bottom}, {2, top}} << qint64(2) << qint64(0) << 1.0 << full;
        // The step is 1 wide, from top-1 to top. XP at the minimum is far below the start, and the
        // gap would overflow, so the expected result is held at 0/1.
        QTest::newRow("XP far below an extreme start")
            << Levels{{1, top - 1}, {2, top}} << qint64(1) << bottom << 0.0 << "0/1";
    }
    void progress() {
        QFETCH(Levels, levels);
        QFETCH(qint64, level);
        QFETCH(qint64, xp);
        QFETCH(double, fraction);
        QFETCH(QString, label);
        const RankProgress progress = rankProgress(levelsOf(levels), level, xp);
        QCOMPARE(progress.fraction, fraction);
        QCOMPARE(progress.label(), label);
        // Checked for every row, separately from the expected fraction.
        QVERIFY(progress.fraction >= 0 && progress.fraction <= 1);
    }
};

QTEST_GUILESS_MAIN(BattlePassProgressTest)
#include "tst_battle_pass_progress.moc"
