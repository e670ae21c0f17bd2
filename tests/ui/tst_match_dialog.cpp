// The match-found dialog over a clock the test moves: what it shows and allows at each second,
// with and without the player's acceptance, and that it cancels once and only when it ends.
#include "app_services.h"
#include "manual_clock.h"
#include "test_support.h"
#include "theme/fonts.h"
#include "ui/battle/match_dialog.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/animated_value.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

Account account(const char* username, std::optional<QString> artboard) {
    Json json = {{"id", 1}, {"username", username}};
    if (artboard)
        json["equipped_hero"] = {{"id", 2}, {"hero", {{"id", 3}, {"artboard_name", artboard->toStdString()}}}};
    return Account::fromJson(json);
}

}  // namespace

class MatchDialogTest : public QObject {
    Q_OBJECT
private:
    // Holds the services' files; as a member it outlives every dialog made over `_services`.
    QTemporaryDir _dir;
    std::unique_ptr<AppServices> _services;
    // The dialogs' only time source: their countdown moves only when a test calls `advance`, so a
    // row reaches 45 s without waiting. `activeTimers` counts what is still scheduled on it.
    ManualClock _clock;
    // Counted by the `onAccept` and `onCancel` callbacks, so a test can check that each fires
    // exactly once; `init` sets them back to zero before every test and row.
    int _accepts = 0;
    int _cancels = 0;

    // Gives the player an artboard and the opponent none, so one dialog covers both cases. The
    // callbacks capture `this`, so each dialog is owned by a `unique_ptr` inside the test that
    // made it. 1280x768 is the size the layout test treats as the smallest window.
    std::unique_ptr<MatchDialog> makeDialog(const char* player = "demo", const char* opponent = "rival") {
        MatchDialog::Params params{.playerAccount = account(player, QStringLiteral("Guardian")),
                                   .opponentAccount = account(opponent, std::nullopt),
                                   .onAccept = [this] { ++_accepts; },
                                   .onCancel = [this] { ++_cancels; },
                                   .clock = &_clock};
        auto dialog = std::make_unique<MatchDialog>(_services->heroes, params);
        dialog->resize(1280, 768);
        return dialog;
    }

private Q_SLOTS:
    // Services are built once, in the temporary folder, and shared by every dialog. Fonts are
    // loaded first so labels are measured with the app's fonts.
    void initTestCase() {
        loadAppFonts();
        _services = makeServices(_dir.path());
    }
    void init() {
        _accepts = 0;
        _cancels = 0;
    }

    // After `elapsed` seconds (the ticks so far), with or without acceptance a second in.
    void timing_data() {
        // The countdown starts at 30, so `shown` is 30 minus `elapsed`: 28 s leaves 2 and 29 s
        // leaves 1. In that last second both buttons are already off, and at 30 s `onCancel` fires
        // once. The accepted rows keep cancel enabled until the last second and swap the label.
        QTest::addColumn<bool>("acceptFirst");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("acceptEnabled");
        QTest::addColumn<bool>("cancelEnabled");
        QTest::addColumn<int>("cancels");
        QTest::addColumn<QString>("label");
        const QString accept = QStringLiteral("ACEITAR");
        const QString waiting = QStringLiteral("AGUARDANDO OPONENTE");
        QTest::newRow("at once") << false << 0 << 30 << true << true << 0 << accept;
        QTest::newRow("1 s") << false << 1 << 29 << true << true << 0 << accept;
        QTest::newRow("28 s: 2 left") << false << 28 << 2 << true << true << 0 << accept;
        QTest::newRow("29 s: the last second") << false << 29 << 1 << false << false << 0 << accept;
        QTest::newRow("30 s: cancelled") << false << 30 << 0 << false << false << 1 << accept;
        QTest::newRow("45 s: still once") << false << 45 << 0 << false << false << 1 << accept;
        QTest::newRow("accepted, 10 s") << true << 10 << 20 << false << true << 0 << waiting;
        QTest::newRow("accepted, last second") << true << 29 << 1 << false << false << 0 << waiting;
        QTest::newRow("accepted, 30 s: cancelled anyway") << true << 30 << 0 << false << false << 1 << waiting;
    }
    void timing() {
        QFETCH(bool, acceptFirst);
        QFETCH(int, elapsed);
        QFETCH(int, shown);
        QFETCH(bool, acceptEnabled);
        QFETCH(bool, cancelEnabled);
        QFETCH(int, cancels);
        QFETCH(QString, label);
        // With `acceptFirst` the player accepts one second in, then the clock moves the rest, so
        // the total time matches the other rows. For the 10 s row: 1 s, accept, then 9 s, leaving
        // 20.
        auto dialog = makeDialog();
        if (acceptFirst) {
            _clock.advance(1s);
            dialog->accept();
            QCOMPARE(_accepts, 1);
            _clock.advance(std::chrono::seconds(elapsed - 1));
        } else {
            _clock.advance(std::chrono::seconds(elapsed));
        }
        QCOMPARE(dialog->shownSeconds(), shown);
        QCOMPARE(dialog->counter()->value(), shown);
        QCOMPARE(dialog->acceptButton()->isEnabled(), acceptEnabled);
        // An inactive accept button is both disabled and left with no `onPressed`, so it cannot
        // act by any path.
        QCOMPARE(bool(dialog->acceptButton()->params().onPressed), acceptEnabled);
        QCOMPARE(dialog->cancelButton()->isEnabled(), cancelEnabled);
        QCOMPARE(dialog->acceptButton()->params().text, label);
        QCOMPARE(_cancels, cancels);
        // Counting stops exactly when the cancel has fired; before that it keeps running, with or
        // without acceptance.
        QCOMPARE(dialog->isCounting(), cancels == 0);
    }

    void acceptingWidensTheButtonAndKeepsCancel() {
        auto dialog = makeDialog();
        dialog->show();
        // The accept slot widens from 340 to 480 after a press. The width animates, hence the
        // `QTRY` wait for the final 480.
        QCOMPARE(dialog->acceptSlotWidth(), 340);
        _clock.advance(20s);
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        QCOMPARE(_accepts, 1);
        QVERIFY(dialog->isAccepted());
        QTRY_COMPARE(dialog->acceptSlotWidth(), 480);
        QCOMPARE(dialog->acceptButton()->width(), 480);
        // A second press does nothing: the button no longer acts.
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        QCOMPARE(_accepts, 1);
        // Cancel stays usable after accepting. Once pressed, both buttons go off, and neither a
        // second press nor the countdown reaching zero 20 s later adds a second cancel.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(_cancels, 1);
        // Cancelled once, whatever asks again: "Cancelar" pressed again, or the countdown's end.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QVERIFY(!dialog->acceptButton()->isEnabled());
        _clock.advance(20s);
        QCOMPARE(_cancels, 1);
    }

    void closedEarlyNeverCancels() {
        auto dialog = makeDialog();
        _clock.advance(5s);
        // Destroying the dialog at 5 s must remove its timers from the clock. Then 60 s more, well
        // past the 30 s end, reaches no `onCancel`.
        dialog.reset();
        QCOMPARE(_clock.activeTimers(), 0);
        _clock.advance(60s);
        QCOMPARE(_cancels, 0);
    }

    // Each name reads as typed, on its own side of the panel: a long one is cut within its half.
    void namesReadAsTypedWithinTheirHalves_data() {
        QTest::addColumn<QString>("name");
        // Direction marks, overrides and isolates are expected stripped from the label. A
        // 70-character name is too long for its half, so only its start is compared.
        QTest::addColumn<QString>("shown");  // the whole text, or the start of a cut one
        QTest::newRow("plain") << "aurora" << "aurora";
        QTest::newRow("an override") << QStringLiteral("\u202Eevil_\u202Cana") << "evil_ana";
        QTest::newRow("marks and isolates")
            << QStringLiteral("\u200Fa\u200Eb\u061Cc\u2067d\u2069\u202Be\u202C") << "abcde";
        QTest::newRow("70 characters") << QString(70, QLatin1Char('W')) << "WWWW";
    }
    void namesReadAsTypedWithinTheirHalves() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const QByteArray typed = name.toUtf8();
        // The same name goes to both sides, passed as UTF-8 because `account` takes a C string.
        const std::unique_ptr<MatchDialog> dialog = makeDialog(typed.constData(), typed.constData());
        auto* panel = dialog->findChild<QWidget*>(QStringLiteral("matchPanel"));
        // The player's name must lie in the right half, `[middle, width)`, and the opponent's in
        // the left, `[0, middle)`.
        const int middle = panel->width() / 2;
        for (const char* side : {"playerName", "opponentName"}) {
            auto* label = panel->findChild<QLabel*>(QString::fromLatin1(side));
            QVERIFY(label != nullptr);
            // Shorter names must show whole; the 70-character one must begin with the row's text
            // and end in an ellipsis (U+2026).
            if (name.size() < 70) {
                QCOMPARE(label->text(), shown);
            } else {
                QVERIFY2(label->text().startsWith(shown) && label->text().endsWith(QChar(0x2026)),
                         qPrintable(label->text()));
            }
            const QRect box = label->geometry();
            if (QByteArray(side) == "playerName")
                QVERIFY2(box.left() >= middle && box.right() < panel->width(), qPrintable(QString::number(box.left())));
            else
                QVERIFY2(box.left() >= 0 && box.right() < middle, qPrintable(QString::number(box.right())));
        }
    }

    // The opponent's name never lies under the accept button, before or after accepting (the
    // button widens), at the smallest window and at a taller one; it stays in its half, and where
    // the button is far below the panel it stands at its place above the panel's bottom.
    void theOpponentsNameKeepsClearOfTheButton_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("atItsPlace");
        QTest::newRow("1280x768") << QSize(1280, 768) << false << false;
        QTest::newRow("1280x768, accepted") << QSize(1280, 768) << true << false;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false << true;
        QTest::newRow("1920x1080, accepted") << QSize(1920, 1080) << true << true;
    }
    void theOpponentsNameKeepsClearOfTheButton() {
        QFETCH(QSize, window);
        QFETCH(bool, accepted);
        QFETCH(bool, atItsPlace);
        const std::unique_ptr<MatchDialog> dialog = makeDialog("demo", "rival_bot");
        dialog->resize(window);
        dialog->show();
        if (accepted)
            dialog->accept();
        auto* panel = dialog->findChild<QWidget*>(QStringLiteral("matchPanel"));
        auto* name = panel->findChild<QLabel*>(QStringLiteral("opponentName"));
        QCOMPARE(name->text(), QStringLiteral("rival_bot"));
        // The name's rectangle is taken in dialog coordinates before the widening ends. The loop
        // checks it against the button mid-animation (step 0) and again after `finish` (step 1),
        // and requires that it never moves.
        const QRect shown(name->mapTo(dialog.get(), QPoint(0, 0)), name->size());
        // At every step of the widening, and at its end.
        for (int step = 0; step < 2; ++step) {
            if (step == 1)
                dialog->findChild<AnimatedValue*>()->finish();
            QVERIFY2(!shown.intersects(dialog->acceptButton()->geometry()),
                     qPrintable(QStringLiteral("name %1,%2 %3x%4, button at %5")
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(dialog->acceptButton()->geometry().top())));
            QCOMPARE(QRect(name->mapTo(dialog.get(), QPoint(0, 0)), name->size()), shown);
        }
        QVERIFY(name->geometry().left() >= 0 && name->geometry().right() < panel->width() / 2);
        QVERIFY(name->geometry().bottom() < panel->height());
        // At 1920x1080 the name's bottom edge sits exactly 24 px above the panel's bottom, since
        // `bottom() + 1` is its first row below. At 1280x768 it must stand elsewhere.
        QCOMPARE(name->geometry().bottom() + 1 == panel->height() - 24, atItsPlace);
    }

    void artboards_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("artboard");
        QTest::newRow("equipped") << R"({"id":1,"equipped_hero":{"id":2,"hero":{"id":3,"artboard_name":"Guardian"}}})"
                                  << "Guardian";
        QTest::newRow("no hero") << R"({"id":1})"
                                 << "Placeholder";
        QTest::newRow("hero without record") << R"({"id":1,"equipped_hero":{"id":2,"hero":null}})"
                                             << "Placeholder";
    }
    void artboards() {
        QFETCH(QString, json);
        QFETCH(QString, artboard);
        // An equipped hero gives its `artboard_name`; no `equipped_hero`, or one whose `hero` is
        // null, gives "Placeholder".
        QCOMPARE(MatchDialog::artboardOf(Account::fromJson(*parseJson(json))), artboard);
    }
};

QTEST_MAIN(MatchDialogTest)
#include "tst_match_dialog.moc"
