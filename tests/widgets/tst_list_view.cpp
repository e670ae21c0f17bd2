// The shared list: columns laid out as a box layout lays out its cells, only the rows in sight
// drawn however long the list, clicks, the pointer, tips and Tab on the delegate's zones, a
// turning row repainted only while it is in sight, and text cut to its box.
#include "core/shown_text.h"
#include "widgets/list_delegate.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"

#include "list_testing.h"
#include "theme/vantor_aura/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

struct Item {
    QString name;
    bool busy = false;
};

class Items : public RecordListModel<Item> {
public:
    enum Role { name = Qt::UserRole, busy };
    Items() : RecordListModel({"name", "busy"}) {}

protected:
    QVariant cell(const Item& item, int, int role) const override {
        return role == name ? QVariant(item.name) : role == busy ? QVariant(item.busy) : QVariant();
    }
};

constexpr int kRow = 40;
constexpr int kGap = 2;

// Two buttons at the right of each row, "b" before "a"; "b" works on even rows only and "a" has the
// row's name for its tip. A busy row has no buttons and turns.
class ItemDelegate : public ListDelegate {
public:
    int rowHeight(const QModelIndex&) const override { return kRow; }
    int gapAfter(const QModelIndex&) const override { return kGap; }
    bool animates(const QModelIndex& index) const override { return index.data(Items::busy).toBool(); }
    std::vector<ListZone> zones(const QRect& row, const QModelIndex& index) const override {
        if (index.data(Items::busy).toBool())
            return {};
        const QRect a(row.right() - 40, row.top(), 40, row.height());
        return {
            {.name = QStringLiteral("b"),
             .rect = a.translated(-40, 0),
             .enabled = index.row() % 2 == 0,
             .toolTip = QStringLiteral("Botão b"),
             .focusable = true},
            {.name = QStringLiteral("a"), .rect = a, .toolTip = index.data(Items::name).toString(), .focusable = true}};
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        list_paint::text(painter, row.rect.adjusted(8, 0, -88, 0), index.data(Items::name).toString(), TextStyle{});
    }
};

std::vector<Item> items(int count, int busyRow = -1) {
    std::vector<Item> all;
    for (int i = 0; i < count; ++i)
        all.push_back({QStringLiteral("linha %1").arg(i), i == busyRow});
    return all;
}

struct Fixture {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* before = new QLineEdit;
    ListView* view = new ListView;
    QLineEdit* after = new QLineEdit;
    Items model;

    explicit Fixture(int rows, int busyRow = -1) {
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(before);
        column->addWidget(view, 1);
        column->addWidget(after);
        model.setRecords(items(rows, busyRow));
        view->setModel(&model);
        view->setListDelegate(new ItemDelegate);
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("The list's window is not active");
    }
    ~Fixture() { delete view->listDelegate(); }

    QPoint centreOf(int row, const char* zone) const {
        return view->zone(row, QString::fromLatin1(zone))->rect.center();
    }
};

}  // namespace

class ListViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installTheme(*qApp); }

    // The cells meet a laid-out row of stretched and fixed widgets to the pixel.
    void columnsShareTheWidthAsABoxLayout_data() {
        QTest::addColumn<QList<QPoint>>("columns");  // width (0: stretched), stretch
        QTest::addColumn<int>("width");
        QTest::newRow("history") << QList<QPoint>{{60, 0}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {0, 1}, {0, 2}} << 1120;
        QTest::newRow("ranking") << QList<QPoint>{{0, 1}, {0, 2}, {0, 4}, {0, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 3}}
                                 << 1136;
        QTest::newRow("statement, odd width") << QList<QPoint>{{64, 0}, {200, 0}, {0, 5}, {0, 2}, {0, 3}} << 1093;
        QTest::newRow("standings") << QList<QPoint>{{68, 0}, {0, 1}, {78, 0}, {243, 0}} << 771;
        QTest::newRow("narrower than the fixed cells") << QList<QPoint>{{200, 0}, {0, 1}} << 150;
    }
    void columnsShareTheWidthAsABoxLayout() {
        QFETCH(QList<QPoint>, columns);
        QFETCH(int, width);
        const QMargins margins(16, 0, 16, 0);
        const int spacing = 12;
        QWidget row;
        auto* line = new QHBoxLayout(&row);
        line->setContentsMargins(margins);
        line->setSpacing(spacing);
        std::vector<ListColumns::Column> specs;
        QList<QWidget*> cells;
        for (const QPoint& column : columns) {
            auto* cell = new QWidget;
            if (column.x() > 0) {
                cell->setFixedWidth(column.x());
                line->addWidget(cell);
            } else {
                cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                line->addWidget(cell, column.y());
            }
            cells.append(cell);
            specs.push_back({column.x(), column.y()});
        }
        row.setGeometry(0, 0, width, 40);
        line->activate();
        const std::vector<QRect> laid = ListColumns(specs, spacing, margins).cells(QRect(0, 0, width, 40));
        if (width < 200) {
            // A box layout overflows its fixed cells there; the columns need only stay in order.
            for (std::size_t i = 1; i < laid.size(); ++i)
                QVERIFY(laid[i].left() > laid[i - 1].right());
            return;
        }
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(laid[std::size_t(i)], cells[i]->geometry());
    }

    // However many rows there are, a paint draws only those in sight, and none is a widget.
    void onlyTheRowsInSightArePainted() {
        Fixture few(10);
        const qsizetype widgets = few.view->findChildren<QWidget*>().size();
        Fixture many(10000);
        QCOMPARE(many.view->findChildren<QWidget*>().size(), widgets);
        const auto inSight = [&] {
            QList<int> rows;
            for (int row = 0; row < 10000; ++row)
                if (many.view->visualRect(many.model.index(row)).intersects(many.view->viewport()->rect()))
                    rows.append(row);
            return rows;
        };
        many.view->grab();
        QCOMPARE(many.view->paintedRows(), inSight());
        QCOMPARE(many.view->paintedRows().front(), 0);
        QVERIFY(many.view->paintedRows().size() <= many.view->viewport()->height() / (kRow + kGap) + 1);
        many.view->scrollToBottom();
        many.view->grab();
        QCOMPARE(many.view->paintedRows(), inSight());
        QCOMPARE(many.view->paintedRows().back(), 9999);
    }

    // A click acts where it was pressed and released on one working zone, nowhere else.
    void clicksLandOnTheirZone() {
        Fixture list(20);
        QSignalSpy clicks(list.view, &ListView::zoneClicked);
        QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {}, list.centreOf(3, "a"));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.takeFirst(), (QVariantList{3, QStringLiteral("a")}));
        // A button that does not work on this row, the row beside the buttons, the gap.
        QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {}, list.centreOf(1, "b"));
        QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {}, list.view->rowRect(1).topLeft() + QPoint(4, 4));
        QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {},
                          QPoint(list.centreOf(1, "a").x(), list.view->rowRect(1).bottom() + 1));
        // Pressed on one button and let go on another.
        QTest::mousePress(list.view->viewport(), Qt::LeftButton, {}, list.centreOf(2, "b"));
        QTest::mouseRelease(list.view->viewport(), Qt::LeftButton, {}, list.centreOf(2, "a"));
        QCOMPARE(clicks.size(), 0);
        // A row far down, scrolled into sight.
        QVERIFY(clickZone(list.view, 19, QStringLiteral("b")));
        QCOMPARE(clicks.size(), 0);
        QVERIFY(clickZone(list.view, 18, QStringLiteral("b")));
        QCOMPARE(clicks.takeFirst(), (QVariantList{18, QStringLiteral("b")}));
    }

    // Tab walks the working buttons row after row, Space presses one, and the keyboard leaves the
    // list past its last button, either way.
    void theKeyboardWalksTheButtons() {
        Fixture list(3);
        list.view->setFocusPolicy(Qt::TabFocus);
        QSignalSpy clicks(list.view, &ListView::zoneClicked);
        list.before->setFocus();
        QTRY_VERIFY(list.before->hasFocus());
        QStringList walked;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(list.view->hasFocus());
            for (int row = 0; row < 3; ++row)
                if (!list.view->activeZone(row).isEmpty())
                    walked.append(QStringLiteral("%1%2").arg(row).arg(list.view->activeZone(row)));
        }
        QCOMPARE(walked, (QStringList{"0b", "0a", "1a", "2b", "2a"}));
        QTest::keyClick(list.view, Qt::Key_Space);
        QCOMPARE(clicks.takeFirst(), (QVariantList{2, QStringLiteral("a")}));
        QTest::keyClick(list.view, Qt::Key_Tab);
        QVERIFY(list.after->hasFocus());
        QTest::keyClick(list.after, Qt::Key_Backtab);
        QVERIFY(list.view->hasFocus());
        QCOMPARE(list.view->activeZone(2), QStringLiteral("a"));
        QTest::keyClick(list.view, Qt::Key_Return);
        QCOMPARE(clicks.takeFirst(), (QVariantList{2, QStringLiteral("a")}));
    }

    // Rows without a button to press pass the keyboard on.
    void rowsWithoutButtonsTakeNoKeyboard() {
        Fixture list(3, 0);
        list.model.setRecords({{QStringLiteral("ocupada"), true}});
        list.view->setFocusPolicy(Qt::TabFocus);
        list.before->setFocus();
        QTRY_VERIFY(list.before->hasFocus());
        QTest::keyClick(list.before, Qt::Key_Tab);
        QVERIFY(list.after->hasFocus());
    }

    // Over a button the pointer is a hand and the row draws the button lit; off it, neither.
    void theHandAndTheLitButtonFollowThePointer() {
        Fixture list(10);
        QTest::mouseMove(list.view->viewport(), list.centreOf(2, "a"));
        QTRY_COMPARE(list.view->activeZone(2), QStringLiteral("a"));
        QCOMPARE(list.view->hoveredRow(), 2);
        QCOMPARE(list.view->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(list.view->viewport(), list.view->rowRect(4).topLeft() + QPoint(4, 4));
        QTRY_COMPARE(list.view->hoveredRow(), 4);
        QCOMPARE(list.view->activeZone(2), QString());
        QCOMPARE(list.view->activeZone(4), QString());
        QCOMPARE(list.view->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // A button's tip shows over it, even where the button does not work, and outside text in a tip
    // shows as written, never read as markup.
    void tipsComeFromTheButtons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("tip");
        QTest::newRow("a literal, disabled button") << QString() << "b" << QStringLiteral("Botão b");
        QTest::newRow("plain name") << QStringLiteral("Zé") << "a" << QStringLiteral("Zé");
        const QString markup = QStringLiteral("<b>Zé</b> &amp; <img src=\"x.png\"> <a href=\"x\">aqui</a>");
        QTest::newRow("markup in a name") << markup << "a" << markup;
    }
    void tipsComeFromTheButtons() {
        QFETCH(QString, name);
        QFETCH(QString, zone);
        QFETCH(QString, tip);
        Fixture list(10);
        if (!name.isEmpty()) {
            auto records = list.model.records();
            records[1].name = name;
            list.model.setRecords(std::move(records));
        }
        const QPoint at = list.centreOf(1, qPrintable(zone));
        QHelpEvent help(QEvent::ToolTip, at, list.view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.view->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // What the tip shows, read as the tip reads it.
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        QCOMPARE(shown.toPlainText(), tip);
        QToolTip::hideText();
    }

    // A row that turns is drawn again and again while it is in sight, and no more once it is not.
    void aTurningRowRepaintsOnlyWhileInSight() {
        Fixture list(200, 0);
        auto* turning = list.view->findChild<QTimer*>(QStringLiteral("turning"), Qt::FindDirectChildrenOnly);
        QVERIFY(turning != nullptr);
        list.view->grab();
        QVERIFY(turning->isActive());
        list.view->scrollToBottom();
        list.view->grab();
        QTRY_VERIFY(!turning->isActive());
        list.view->grab();
        QVERIFY(!turning->isActive());
        list.view->scrollToTop();
        list.view->grab();
        QVERIFY(turning->isActive());
        list.view->hide();
        QTRY_VERIFY(!turning->isActive());
    }

    // A list that fits its rows asks for their height and scrolls nothing itself.
    void aFittingListIsAsTallAsItsRows() {
        Fixture list(5);
        list.view->setFitsRows(true);
        QTRY_COMPARE(list.view->sizeHint().height(), 5 * (kRow + kGap));
        list.model.setRecords(items(7));
        QTRY_COMPARE(list.view->sizeHint().height(), 7 * (kRow + kGap));
        QCOMPARE(list.view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // Text is cut with an ellipsis to its box; what fits is drawn whole.
    void textIsCutToItsBox() {
        PaintRecorder recorder(QSize(400, 40));
        QPainter painter(&recorder);
        const QRect box(10, 0, 120, 40);
        list_paint::text(painter, box, kLongName, TextStyle{});
        list_paint::text(painter, box.translated(200, 0), QStringLiteral("curto"), TextStyle{});
        painter.end();
        const DrawnText cut = drawnText(recorder, kLongName);
        QVERIFY(cut.cut);
        QVERIFY(cut.length < kLongName.size());
        QVERIFY(cut.box.left() >= box.left() && cut.box.right() <= box.right() + 1);
        QCOMPARE(recorder.textStarting(QStringLiteral("cur"))->text, QStringLiteral("curto"));
    }

    // A name cannot reorder itself or what stands beside it, and a name of one letter under
    // thousands of marks is measured as a short one: cut before it is measured, drawn the same at
    // every repaint.
    void namesAreShownAsTheyRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a plain name") << QStringLiteral("aurora") << QStringLiteral("aurora");
        QTest::newRow("an override") << QStringLiteral("\u202Enimda\u202C aurora") << QStringLiteral("nimda aurora");
        QTest::newRow("embeddings and isolates")
            << QStringLiteral("\u202Ba\u202Ab\u2066c\u2067d\u2068e\u2069\u202D") << QStringLiteral("abcde");
        QTest::newRow("marks")
            << QStringLiteral("\u200Fa\u200Eb\u061Cc") << QStringLiteral("abc");
        QTest::newRow("a letter under 20000 marks")
            << QStringLiteral("a") + QString(20000, QChar(0x0301)) + QStringLiteral("b")
            << QStringLiteral("a") + QString(kMaxGraphemeUnits - 1, QChar(0x0301)) + QChar(0x2026);
        QTest::newRow("an emoji family with skin tones")
            << QStringLiteral("\U0001F469\U0001F3FD\u200D\U0001F469\U0001F3FD\u200D\U0001F467\U0001F3FD")
            << QStringLiteral("\U0001F469\U0001F3FD\u200D\U0001F469\U0001F3FD\u200D\U0001F467\U0001F3FD");
        QTest::newRow("more characters than a line holds") << QString(kMaxGraphemes + 50, QLatin1Char('x'))
                                                           << QString(kMaxGraphemes, QLatin1Char('x')) + QChar(0x2026);
    }
    void namesAreShownAsTheyRead() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(shownOneLine(name), shown);
        PaintRecorder recorder(QSize(2000, 40));
        QPainter painter(&recorder);
        for (int i = 0; i < 2; ++i)
            list_paint::text(painter, QRect(0, 0, 1900, 40), name, TextStyle{});
        painter.end();
        QCOMPARE(recorder.drawn().size() % 2, 0);
        QString drawn;
        for (qsizetype i = 0; i < recorder.drawn().size() / 2; ++i)
            drawn += recorder.drawn()[i].text;
        QVERIFY(drawn.size() <= kMaxGraphemes * kMaxGraphemeUnits + 1);
        for (const QChar c : drawn)
            QVERIFY(!isBidiControl(c.unicode()));
    }
};

QTEST_MAIN(ListViewTest)
#include "tst_list_view.moc"
