// The divider, the titled panel and the dialog frame: their geometry, what shows through, and the
// dialog as a layer of the router.
#include "router/router_view.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "ui/dialogs/confirm_dialog.h"
#include "wait.h"
#include "widgets/standard_icon_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace kestrova;

namespace {

// A router with no pages and its view, shown, for dialogs pushed as its layers.
struct RouterLayer {
    std::vector<RouteDef> noPages;
    StackRouter router{&noPages, true};
    RouterView view{router};
    RouterLayer() {
        view.resize(1280, 768);
        view.show();
    }
};

// A box of one colour and a fixed size.
class Block : public QWidget {
public:
    Block(QSize size, QColor color) : _color(color) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

// A picture that fills whatever box it is given.
class Fill : public QWidget {
public:
    explicit Fill(QColor color) : _color(color) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

bool near(const QColor& a, const QColor& b, int tolerance = 8) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QRect geometryIn(QWidget* widget, QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

DefaultAlertDialog::Params dialogParams(QList<QWidget*> actions = {}) {
    DefaultAlertDialog::Params params;
    params.size = QSizeF(500, 999);  // only the width counts
    params.padding = QMargins(24, 30, 24, 20);
    params.title = new Block(QSize(200, 40), Qt::red);
    params.content = new Block(QSize(300, 60), Qt::blue);
    params.actions = std::move(actions);
    return params;
}

}  // namespace

class FramesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadAppFonts(); }

    void infiniteDividerTakesTheParentsWidth() {
        QWidget parent;
        parent.resize(500, 40);
        auto* row = new QHBoxLayout(&parent);
        row->setContentsMargins(0, 0, 0, 0);
        auto* divider = new VantorAuraDivider(palette::mint);
        row->addWidget(divider);
        parent.show();
        QCOMPARE(divider->width(), 500);
        QCOMPARE(divider->height(), 16);
        const QSizeF size = divider->size();
        QCOMPARE(VantorAuraDivider::diamondRect(size), QRectF(246, 4, 8, 8));
        QCOMPARE(VantorAuraDivider::leftRule(size), QLineF(0, 8, 238, 8));
        QCOMPARE(VantorAuraDivider::rightRule(size), QLineF(262, 8, 500, 8));
        // The diamond is drawn in the divider's colour, in the middle.
        const QImage picture = divider->grab().toImage();
        QVERIFY(near(picture.pixelColor(250, 8), palette::mint, 40));
        QVERIFY(near(picture.pixelColor(100, 8), palette::mint, 40));
    }

    void finiteDividerKeepsItsWidth() {
        QWidget parent;
        parent.resize(800, 40);
        auto* row = new QHBoxLayout(&parent);
        auto* divider = new VantorAuraDivider(palette::mint, 300);
        row->addWidget(divider);
        parent.show();
        QCOMPARE(divider->width(), 300);
    }

    void titleStandsAboveTheTopEdge_data() {
        QTest::addColumn<int>("marginTop");
        QTest::addColumn<int>("paddingTop");
        QTest::addColumn<int>("overflow");
        QTest::newRow("no top padding") << 0 << 0 << 31;
        QTest::newRow("some margin") << 10 << 0 << 21;
        QTest::newRow("room enough inside") << 0 << 40 << 0;
    }
    void titleStandsAboveTheTopEdge() {
        QFETCH(int, marginTop);
        QFETCH(int, paddingTop);
        QFETCH(int, overflow);
        SlicedCornerContainer::Params params;
        params.title = QStringLiteral("RANKING");
        params.child = new Block(QSize(600, 200), Qt::darkGray);
        params.margin = QMargins(0, marginTop, 0, 0);
        params.padding = QMargins(20, paddingTop, 20, 20);
        SlicedCornerContainer panel(params);
        panel.resize(panel.sizeHint());
        panel.show();
        QCOMPARE(panel.overflowTop(), overflow);
        QCOMPARE(panel.panelRect().top(), overflow + marginTop);
        QCOMPARE(panel.contentRect().top(), overflow + marginTop + 1 + paddingTop);
        QCOMPARE(panel.child()->geometry(), panel.contentRect());
        // The header's top lies 32 px above the content and inside the view: never cut off.
        const QRect header = panel.titleHeader()->geometry();
        QCOMPARE(header.top(), panel.contentRect().top() - SlicedCornerContainer::kTitleRise);
        QVERIFY(header.top() >= 0);
        QCOMPARE(header.width(), 1024);
        QCOMPARE(header.center().x(), panel.contentRect().center().x());
        QCOMPARE(panel.sizeHint(), QSize(600 + 40 + 2, overflow + marginTop + 1 + paddingTop + 200 + 20 + 1));
    }

    void panelOutlineAndFill() {
        SlicedCornerContainer::Params params;
        params.title = QStringLiteral("FAQ");
        params.child = new QWidget;
        params.child->setFixedSize(400, 300);
        params.padding = QMargins(0, 60, 0, 0);
        params.backgroundColor = argb(0xFF060410);
        SlicedCornerContainer panel(params);
        panel.resize(panel.sizeHint());
        panel.show();
        const QImage picture = panel.grab().toImage();
        const QRect box = panel.panelRect();
        // Filled inside, white along the left edge, and the top-right corner cut away.
        QVERIFY(near(picture.pixelColor(box.center().x(), box.bottom() - 20), argb(0xFF060410)));
        // (the line is centred on the edge: half of it lies outside the box)
        QVERIFY(picture.pixelColor(box.left(), box.center().y() + 40).green() > 100);
        QVERIFY(!near(picture.pixelColor(box.right() - 1, box.top() + 1), argb(0xFF060410)));
    }

    void actionsFollow32BelowTheContent() {
        auto* action = new Block(QSize(120, 40), Qt::green);
        DefaultAlertDialog dialog(dialogParams({action}));
        dialog.resize(1280, 768);
        dialog.show();
        QCoreApplication::processEvents();
        QWidget* frame = dialog.frame();
        const QRect content = geometryIn(dialog.rows()->layout()->itemAt(1)->widget(), frame);
        const QRect first = geometryIn(action, frame);
        QCOMPARE(first.top() - (content.bottom() + 1), DefaultAlertDialog::kActionsGap);
        QCOMPARE(frame->width(), 500);
        QCOMPARE(frame->height(), 30 + 40 + 60 + 32 + 40 + 20);
        // Centred across, and the dialog centred on what it covers.
        QCOMPARE(first.center().x(), frame->width() / 2 - 1 + (frame->width() % 2));
        QCOMPARE(geometryIn(frame, &dialog).center(), dialog.rect().center());
    }

    void withoutActionsNothingFollows() {
        DefaultAlertDialog dialog(dialogParams());
        dialog.resize(1280, 768);
        dialog.show();
        QCOMPARE(dialog.frame()->height(), 30 + 40 + 60 + 20);
        QVERIFY(dialog.closeButton() == nullptr);
    }

    void frameFillAndBackground_data() {
        QTest::addColumn<bool>("withBackground");
        QTest::newRow("filled frame") << false;
        QTest::newRow("background shows through") << true;
    }
    void frameFillAndBackground() {
        QFETCH(bool, withBackground);
        DefaultAlertDialog::Params params = dialogParams();
        const QColor backgroundColor(200, 120, 30);
        if (withBackground)
            params.background = new Fill(backgroundColor);
        DefaultAlertDialog dialog(params);
        dialog.resize(1000, 700);
        dialog.show();
        QCoreApplication::processEvents();
        const QImage picture = dialog.grab().toImage();
        const QRect frame = geometryIn(dialog.frame(), &dialog);
        // Inside the frame below the rows, and on its right-hand line.
        const QPoint inside(frame.left() + 12, frame.bottom() - 40);
        QVERIFY(near(picture.pixelColor(inside), withBackground ? backgroundColor : DefaultAlertDialog::kFrameFill));
        QVERIFY(near(picture.pixelColor(frame.right(), frame.center().y()), DefaultAlertDialog::kFrameSide, 60));
        // Around the dialog, the barrier darkens what lies beneath.
        const QColor beneath = dialog.palette().color(QPalette::Window);
        const qreal keep = 1 - 0x8A / 255.0;
        QVERIFY(near(picture.pixelColor(5, 5),
                     QColor(int(beneath.red() * keep), int(beneath.green() * keep), int(beneath.blue() * keep)), 3));
    }

    // One close mark on every dialog: white on the dark frame, in a band of its own above the
    // title. Without an action of its own it does what a press beside the dialog does, if anything.
    void closeMarkIsAlwaysTheVisibleOne_data() {
        QTest::addColumn<bool>("closesFromOutside");
        QTest::newRow("closes from outside") << true;
        QTest::newRow("closes only by its controls") << false;
    }

    void closeMarkIsAlwaysTheVisibleOne() {
        QFETCH(bool, closesFromOutside);
        int outside = 0;
        DefaultAlertDialog::Params params = dialogParams();
        params.showCloseButton = true;
        if (closesFromOutside)
            params.onOutside = [&outside] { ++outside; };
        DefaultAlertDialog dialog(params);
        dialog.resize(1000, 700);
        dialog.show();
        StandardIconButton* close = dialog.closeButton();
        QVERIFY(close);
        QCOMPARE(close->iconColor(), QColor(palette::white));
        QCOMPARE(close->pos(), QPoint(24 + 16, 16));
        QCoreApplication::processEvents();
        const QRect title = geometryIn(dialog.rows()->layout()->itemAt(0)->widget(), dialog.frame());
        const int glyphBottom = close->y() + (close->height() + int(StandardIconButton::kIconSize)) / 2;
        QCOMPARE(title.top(), DefaultAlertDialog::kCloseBand);
        QVERIFY(title.top() >= glyphBottom + 8);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(outside, closesFromOutside ? 1 : 0);
    }

    void asARouterLayer() {
        RouterLayer layer;
        StackRouter& router = layer.router;
        RouterView& view = layer.view;
        int closes = 0;
        DefaultAlertDialog::Params params = dialogParams();
        params.showCloseButton = true;
        QPointer<DefaultAlertDialog> dialog;
        params.onClose = [&] {
            ++closes;
            router.popPage(dialog, 7);
        };
        dialog = new DefaultAlertDialog(params);
        QCoro::Task<std::optional<QVariant>> result = router.pushDialog(dialog);
        QCOMPARE(dialog->parentWidget(), &view);
        QCOMPARE(dialog->geometry(), view.rect());
        QCOMPARE(geometryIn(dialog->frame(), &view).center(), view.rect().center());

        // Without `onOutside`, Escape closes nothing.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(router.top()->page.data(), dialog.data());

        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QCOMPARE(closes, 1);
        const std::optional<QVariant> answer = testing::waitFor(std::move(result));
        QVERIFY(answer);
        QCOMPARE(answer->toInt(), 7);
        QTRY_VERIFY(dialog.isNull());
    }

    // A dialog that a press beside its frame closes also closes with Escape, once the event is
    // over and also from a field inside it; one without `onOutside` closes by neither.
    void outsideAndEscapeGoTogether_data() {
        QTest::addColumn<bool>("closesFromOutside");
        QTest::newRow("closes from outside") << true;
        QTest::newRow("closes only by its controls") << false;
    }

    void outsideAndEscapeGoTogether() {
        QFETCH(bool, closesFromOutside);
        RouterLayer layer;
        StackRouter& router = layer.router;
        int outside = 0;
        DefaultAlertDialog::Params params = dialogParams();
        auto* field = new QLineEdit;
        delete params.content;
        params.content = field;
        if (closesFromOutside)
            params.onOutside = [&outside] { ++outside; };
        auto* dialog = new DefaultAlertDialog(params);
        auto shown = router.pushDialog(dialog);
        const QPoint inside = geometryIn(dialog->frame(), dialog).center();

        QTest::mouseClick(dialog, Qt::LeftButton, {}, inside);
        QTest::keyClick(dialog, Qt::Key_A);
        QCoreApplication::processEvents();
        QCOMPARE(outside, 0);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(outside, 0);  // not during the key press itself
        QCoreApplication::processEvents();
        QCOMPARE(outside, closesFromOutside ? 1 : 0);
        QTest::keyClick(field, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(outside, closesFromOutside ? 2 : 0);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
        QCOMPARE(outside, closesFromOutside ? 3 : 0);
        QCOMPARE(router.top()->page.data(), dialog);
        QPointer<DefaultAlertDialog> watched(dialog);
        router.popPage(dialog);
        QTRY_VERIFY(watched.isNull());
    }

    // The question may quote a path from a link: it shows as typed, never as markup.
    void confirmationShowsItsTextAsTyped() {
        RouterLayer layer;
        StackRouter& router = layer.router;
        RouterView& view = layer.view;
        const QString text = QStringLiteral("Abrir /dashboard/battle/<b>m1</b>?");
        QCoro::Task<bool> answer = confirmDialog(router, QStringLiteral("ABRIR LINK?"), text, QStringLiteral("ABRIR"),
                                                 QStringLiteral("CANCELAR"));
        QLabel* shown = nullptr;
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->text() == text)
                shown = label;
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        view.findChild<QAbstractButton*>(QStringLiteral("decline"))->click();
        QVERIFY(!testing::waitFor(std::move(answer)));
    }
};

QTEST_MAIN(FramesTest)
#include "tst_frames.moc"
