/*
 * Tests the snack bar messenger and the toast overlay inside a fresh shown 1280x768 window per
 * test. The messenger queues coloured one-line bars and shows them one at a time along the
 * window's bottom edge; the overlay stacks dismissible notifications against the window's right
 * edge. Each test throws through throwSnackBar or throwNotification, using the view or its nested
 * child as context, and then looks the surface up on the window with of(...). The slide animation
 * is set to zero for the whole run so that only each bar's duration paces the queue. Timed checks
 * use QTRY_ macros so a slow machine waits instead of failing.
 */
#include "test_support.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/vantor_aura/buttons/icon_button.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace std::chrono_literals;

class TestFeedback : public QObject {
    Q_OBJECT
private:
    // Owns the top-level window. cleanup() resets it, which deletes the view and every surface
    // parented under it, such as the messenger (asserted below), so nothing carries over to the
    // next test.
    std::unique_ptr<QWidget> _window;
    // Non-owning child of _window. snackBarForAGoneViewDoesNothing deletes it directly, so it
    // dangles until the next init() reassigns it.
    QWidget* _view = nullptr;

private slots:
    // setSlideMs is a static setting that every messenger reads. At zero, bars appear and leave at
    // once, so queue timing depends only on each bar's duration.
    void initTestCase() { SnackBarMessenger::setSlideMs(0); }

    void init() {
        _window = std::make_unique<QWidget>();
        // A fixed size gives the geometry checks known numbers: the snack bar's bottom is 767 and
        // the toast overlay's right edge is 1279.
        _window->resize(1280, 768);
        _view = new QWidget(_window.get());
        // An unnamed grandchild of the window, so a throw can come from two levels below it; the
        // first test finds it with findChild.
        new QWidget(_view);
        _window->show();
    }
    void cleanup() { _window.reset(); }

    void snackBarAppearsInTheViewsWindow() {
        QWidget* nested = _view->findChild<QWidget*>();
        // Called with false, the lookup returns null before any bar is thrown, so the throw itself
        // creates the messenger and the check does not.
        QVERIFY(SnackBarMessenger::of(_window.get(), false) == nullptr);
        // Thrown from the grandchild, yet the messenger is parented to the top-level window, as
        // the next checks confirm.
        throwSnackBar(nested, QStringLiteral("Erro de conexão"), feedback_colors::error);
        SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
        QVERIFY(messenger != nullptr);
        QCOMPARE(messenger->parentWidget(), _window.get());
        QVERIFY(messenger->isVisible());
        QCOMPARE(messenger->current()->text, QStringLiteral("Erro de conexão"));
        QCOMPARE(messenger->current()->duration, 4000ms);  // the default
        QCOMPARE(messenger->current()->textColor, QColor(Qt::white));
        QCOMPARE(messenger->current()->background, feedback_colors::error);
        QCOMPARE(SnackBarMessenger::fontOf(*messenger->current()).pixelSize(), 16);
        // Along the window's bottom edge, full width.
        QCOMPARE(messenger->geometry().bottom(), _window->height() - 1);
        QCOMPARE(messenger->width(), _window->width());
        // One messenger per window.
        throwSnackBar(_view, QStringLiteral("Outro"), feedback_colors::success);
        // The second throw comes from another widget in the same window and reuses the existing
        // messenger.
        QCOMPARE(_window->findChildren<SnackBarMessenger*>().size(), 1);
    }

    void snackBarsFollowOneAnother() {
        // The first bar lasts 60 ms so the second takes over quickly; the second lasts 500 ms,
        // long enough to watch it.
        throwSnackBar(_view, QStringLiteral("primeiro"), feedback_colors::error, palette::white, 60ms);
        throwSnackBar(_view, QStringLiteral("segundo"), feedback_colors::warning, feedback_colors::warningText, 500ms);
        SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
        // The spies attach after both throws. The first bar was already shown at its throw, so the
        // first recorded snackBarShown belongs to the second bar.
        QSignalSpy shown(messenger, &SnackBarMessenger::snackBarShown);
        QSignalSpy hidden(messenger, &SnackBarMessenger::snackBarHidden);
        // Taken as each one shows, however long the machine takes to look.
        QList<std::optional<QColor>> shownColours;
        // The colour is captured inside the signal itself, because by the time a QTRY loop looks,
        // current() may already have moved on or become null.
        connect(messenger, &SnackBarMessenger::snackBarShown, this, [&shownColours, messenger] {
            shownColours.append(messenger->current() ? std::optional(messenger->current()->textColor) : std::nullopt);
        });
        QCOMPARE(messenger->current()->text, QStringLiteral("primeiro"));
        // waiting() counts queued bars only, not the one on screen.
        QCOMPARE(messenger->waiting(), 1);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("segundo"));
        QCOMPARE(hidden.at(0).at(0).toString(), QStringLiteral("primeiro"));
        QCOMPARE(shownColours, QList<std::optional<QColor>>{feedback_colors::warningText});
        // Both bars have hidden: the first after about 60 ms, the second 500 ms after it showed.
        // The empty queue then leaves current() null.
        QTRY_COMPARE(hidden.size(), 2);
        QVERIFY(messenger->current() == nullptr);
        // The strip goes a turn later, once nothing else has come.
        QTRY_VERIFY(!messenger->isVisible());
    }

    // Closed before its slide has moved at all (a busy machine), a bar still makes way for the next.
    void snackBarClosedBeforeItSlidesIn() {
        // A 250 ms slide means hideCurrent() arrives before the bar has moved. The scope guard
        // restores zero even when a failing QCOMPARE returns early from the test.
        SnackBarMessenger::setSlideMs(250);
        auto restore = qScopeGuard([] { SnackBarMessenger::setSlideMs(0); });
        throwSnackBar(_view, QStringLiteral("primeiro"), feedback_colors::error);
        throwSnackBar(_view, QStringLiteral("segundo"), feedback_colors::error);
        SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
        QSignalSpy hidden(messenger, &SnackBarMessenger::snackBarHidden);
        // The hide is reported at once, as the following size check shows; the next bar takes over
        // later.
        messenger->hideCurrent();
        QCOMPARE(hidden.size(), 1);
        // The conditional keeps the polled expression valid while current() is null between the
        // two bars.
        QTRY_COMPARE(messenger->current() ? messenger->current()->text : QString(), QStringLiteral("segundo"));
    }

    // One failure told by two readers (the client and the page, two reads of one page) is one bar;
    // the same words in another colour, or after the first has gone, are another.
    void theSameBarIsNotQueuedTwice() {
        // Of the four throws, the first shows and the third, which differs only in background, is
        // queued. The second and fourth match the bar on screen and are dropped, so waiting() is
        // 1.
        throwSnackBar(_view, QStringLiteral("Fora do ar."), feedback_colors::error, palette::white, 60ms);
        throwSnackBar(_view, QStringLiteral("Fora do ar."), feedback_colors::error, palette::white, 60ms);
        throwSnackBar(_view, QStringLiteral("Fora do ar."), feedback_colors::softError, palette::white, 60ms);
        throwSnackBar(_view, QStringLiteral("Fora do ar."), feedback_colors::error, palette::white, 60ms);
        SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
        QCOMPARE(messenger->waiting(), 1);
        QSignalSpy hidden(messenger, &SnackBarMessenger::snackBarHidden);
        QTRY_COMPARE(hidden.size(), 2);
        // Once both bars have hidden, the same words and colour are accepted again and show at
        // once.
        throwSnackBar(_view, QStringLiteral("Fora do ar."), feedback_colors::error, palette::white, 60ms);
        QCOMPARE(messenger->current()->text, QStringLiteral("Fora do ar."));
    }

    void snackBarForAGoneViewDoesNothing() {
        // The QPointer reads null after the delete, so throwSnackBar receives a null context.
        QPointer<QWidget> context(_view);
        delete _view;
        // Capture starts after the delete, so only output from the throw is searched.
        testing::LogCapture log;
        throwSnackBar(context, QStringLiteral("tarde demais"), feedback_colors::error);
        QVERIFY(SnackBarMessenger::of(_window.get(), false) == nullptr);
        // With no window to show in, the message still reaches the log and the window gets no
        // messenger.
        QVERIFY(log.containsText(QStringLiteral("tarde demais")));
    }

    void toastDefaults() {
        // Created without a parent; the toast adopts it, as the later parentWidget check shows.
        auto* description = new QLabel(QStringLiteral("Descrição"));
        description->setTextFormat(Qt::PlainText);
        // The designated initializer sets only the description; every other option takes the
        // defaults asserted below.
        ToastItem* item = throwNotification(_view, QStringLiteral("Convite"), {.description = description});
        QVERIFY(item != nullptr);
        QCOMPARE(item->title(), QStringLiteral("Convite"));
        // autoCloseDuration is optional, and by default it holds 10 s.
        QCOMPARE(*item->options().autoCloseDuration, 10000ms);
        QCOMPARE(item->options().backgroundColor, argb(0xFF141416));
        QCOMPARE(description->parentWidget(), item);
        ToastOverlay* overlay = ToastOverlay::of(_window.get(), false);
        QVERIFY(overlay && overlay->isVisible());
        QCOMPARE(overlay->items(), QList<ToastItem*>{item});
        // Flush with the window's right edge.
        QCOMPARE(overlay->geometry().right(), _window->width() - 1);
        QVERIFY(item->closeButton()->isEnabled());
    }

    void closeButtonWithoutCallbackDismisses() {
        // Held as a QPointer because the dismissed toast is deleted later, after the click
        // returns.
        QPointer<ToastItem> item = throwNotification(_view, QStringLiteral("Título"));
        QSignalSpy dismissed(item.data(), &ToastItem::dismissed);
        item->closeButton()->click();
        // The signal and the removal from the overlay happen during the click; deletion is
        // deferred, hence the QTRY below.
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(ToastOverlay::of(_window.get())->items().isEmpty());
        QTRY_VERIFY(item.isNull());
    }

    // When onDismiss is set, the close button only calls it; the toast stays listed until the
    // caller dismisses it.
    void closeButtonWithCallbackOnlyCallsIt() {
        QList<ToastItem*> calls;
        ToastItem* item = throwNotification(_view, QStringLiteral("Desafio"),
                                            {.onDismiss = [&](ToastItem* toast) { calls.append(toast); }});
        item->closeButton()->click();
        QCOMPARE(calls, QList<ToastItem*>{item});
        QVERIFY(!item->isDismissed());
        QCOMPARE(ToastOverlay::of(_window.get())->items().size(), 1);
        item->dismiss();  // the caller owns the removal
        QVERIFY(ToastOverlay::of(_window.get())->items().isEmpty());
    }

    void autoCloseRemovesThenCalls() {
        bool goneWhenCalled = false;
        int calls = 0;
        ToastItem* item = throwNotification(_view, QStringLiteral("Breve"),
                                            {.autoCloseDuration = 80ms, .onDismiss = [&](ToastItem* toast) {
                                                 ++calls;
                                                 // Records whether the toast was already marked
                                                 // dismissed when the callback ran, which tests the
                                                 // order: removal first, then the call.
                                                 goneWhenCalled = toast->isDismissed();
                                             }});
        QPointer<ToastItem> watched(item);
        // remaining() is a fraction that falls from 1. Just after the throw it is still above
        // half, and within the 80 ms it passes below 0.9.
        QVERIFY(item->remaining() > 0.5);
        QTRY_VERIFY(item->remaining() < 0.9);  // the bar counts down
        QTRY_COMPARE(calls, 1);
        QVERIFY(goneWhenCalled);
        QTRY_VERIFY(watched.isNull());
    }

    void noAutoCloseStaysUp() {
        ToastItem* item = throwNotification(_view, QStringLiteral("Fica"), {.autoCloseDuration = std::nullopt});
        // With no auto-close duration the countdown never starts, so the fraction stays at exactly
        // 1.0.
        QCOMPARE(item->remaining(), 1.0);
        // A toast that closes by itself has run its whole count meanwhile.
        QPointer<ToastItem> timed(
            throwNotification(_view, QStringLiteral("Vai"), {.autoCloseDuration = std::chrono::milliseconds(30)}));
        // The timed toast may be only dismissed or already deleted; either way its 30 ms ran out
        // while the untimed one stayed at 1.0.
        QTRY_VERIFY(timed.isNull() || timed->isDismissed());
        QCOMPARE(item->remaining(), 1.0);
        QVERIFY(!item->isDismissed());
    }

    void draggingAwayDismisses() {
        int calls = 0;
        ToastItem* item =
            throwNotification(_view, QStringLiteral("Arraste"), {.onDismiss = [&](ToastItem*) { ++calls; }});
        // The press lands mid-width, 10 px down, inside the toast.
        const QPoint start(item->width() / 2, 10);
        QTest::mousePress(item, Qt::LeftButton, {}, start);
        // Sent as a QMouseEvent with LeftButton in the buttons mask, so the toast sees a drag 20
        // px to the right with the button still held.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(20, 0)),
                         item->mapToGlobal(QPointF(start + QPoint(20, 0))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(item, &move);
        QTest::mouseRelease(item, Qt::LeftButton, {}, start + QPoint(20, 0));
        QVERIFY(!item->isDismissed());  // a short drag springs back
        QTest::mousePress(item, Qt::LeftButton, {}, start);
        // A 250 px drag crosses the dismiss distance where 20 px did not; the threshold lies
        // somewhere between the two.
        QMouseEvent far(QEvent::MouseMove, QPointF(start + QPoint(250, 0)),
                        item->mapToGlobal(QPointF(start + QPoint(250, 0))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(item, &far);
        QTest::mouseRelease(item, Qt::LeftButton, {}, start + QPoint(250, 0));
        QVERIFY(item->isDismissed());
        QCOMPARE(calls, 1);
    }

    void toastsStack() {
        ToastItem* first = throwNotification(_view, QStringLiteral("Um"));
        ToastItem* second = throwNotification(_view, QStringLiteral("Dois"));
        // y + height is one past the first toast's bottom row, so each toast sits kBottomMargin
        // below the one before it.
        QCOMPARE(second->y(), first->y() + first->height() + ToastOverlay::kBottomMargin);
        first->dismiss();
        // Dismissing the first moves the second up to the overlay's top straight away.
        QCOMPARE(second->y(), 0);
    }

    // A new toast goes under the others, which stay put; the overlay grows by it.
    void aNewToastMovesNoOther() {
        ToastItem* first = throwNotification(_view, QStringLiteral("Um"));
        ToastItem* second = throwNotification(_view, QStringLiteral("Dois"));
        const QRect firstPlace = first->geometry();
        const QRect secondPlace = second->geometry();
        ToastOverlay* overlay = ToastOverlay::of(_view);
        const QRect before = overlay->geometry();
        ToastItem* third = throwNotification(_view, QStringLiteral("Três"));
        QCOMPARE(first->geometry(), firstPlace);
        QCOMPARE(second->geometry(), secondPlace);
        // bottom() + 1 matches y + height, the same spacing rule as in toastsStack.
        QCOMPARE(third->y(), secondPlace.bottom() + 1 + ToastOverlay::kBottomMargin);
        QCOMPARE(overlay->geometry().topLeft(), before.topLeft());
        // Toast coordinates are relative to the overlay, so the overlay ends exactly at the third
        // toast's last row; only its height changed.
        QCOMPARE(overlay->height(), third->geometry().bottom() + 1);
    }

    // A full stack lets its oldest quiet toast go for a new one; one that waits to hear of its end
    // goes only when every other does, and hears of it.
    void theStackKeepsAFewToasts() {
        int heard = 0;
        NotificationOptions waiting;
        waiting.autoCloseDuration = std::nullopt;
        // A waiting toast never closes by itself. Its callback counts the notice and then removes
        // the toast itself.
        waiting.onDismiss = [&heard](ToastItem* item) {
            ++heard;
            item->dismiss();
        };
        QPointer<ToastItem> challenge = throwNotification(_view, QStringLiteral("Desafio"), waiting);
        QList<QPointer<ToastItem>> quiet;
        // This pushes kMaxToasts + 3 toasts into the overlay. The oldest quiet ones are dropped to
        // hold kMaxToasts while the waiting challenge stays, and because no waiting toast went,
        // heard stays 0.
        for (int i = 0; i < ToastOverlay::kMaxToasts + 2; ++i)
            quiet.append(throwNotification(_view, QStringLiteral("Aviso %1").arg(i)));
        ToastOverlay* overlay = ToastOverlay::of(_view);
        QCOMPARE(overlay->items().size(), ToastOverlay::kMaxToasts);
        QVERIFY(overlay->items().contains(challenge.data()));
        QCOMPARE(overlay->items().last()->title(), QStringLiteral("Aviso %1").arg(ToastOverlay::kMaxToasts + 1));
        QCOMPARE(heard, 0);
        // Only toasts that wait: the oldest goes, and hears of it.
        QList<QPointer<ToastItem>> waitingToasts{challenge};
        // After the first round the stack holds the challenge plus kMaxToasts - 1 quiet toasts.
        // The first kMaxToasts - 1 new waiting toasts each displace a quiet one. The last finds
        // only waiting toasts, so the oldest, the challenge, gets its callback, which makes heard
        // 1.
        for (int i = 0; i < ToastOverlay::kMaxToasts; ++i)
            waitingToasts.append(throwNotification(_view, QStringLiteral("Desafio %1").arg(i), waiting));
        QCOMPARE(overlay->items().size(), ToastOverlay::kMaxToasts);
        QCOMPARE(heard, 1);
        QVERIFY(challenge.isNull() || challenge->isDismissed());
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
