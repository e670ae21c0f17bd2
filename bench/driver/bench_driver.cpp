#include "bench_driver.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "ui/battle/battle_feeds.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "ui/battle_history/battle_result_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTextEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QScrollArea>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <map>

namespace kestrova {

namespace {

// Where a scrolled row's top comes to rest: just below the header.
constexpr int kBelowHeader = 110;
// How long a press waits for its widget to come into sight, as a player waits for a page.
constexpr qint64 kClickPatienceMs = 10000;

AppServices* servicesOf(WindowEngine& engine) {
    auto* app = qobject_cast<App*>(engine.rootView());
    return app != nullptr ? &app->services() : nullptr;
}

// The visible scroll area holding widgets of `className`, and their tops in its content, by row.
QString scrollToRow(QWidget* window, const QString& className, int row) {
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->isVisible() || area->widget() == nullptr)
            continue;
        std::map<int, int> rows;  // top in the content -> count
        for (QWidget* child : area->widget()->findChildren<QWidget*>())
            if (QString::fromLatin1(child->metaObject()->className()) == className && child->isVisible())
                ++rows[child->mapTo(area->widget(), QPoint(0, 0)).y()];
        if (rows.empty())
            continue;
        if (row < 1 || row > int(rows.size()))
            return QStringLiteral("there are %1 rows").arg(rows.size());
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(std::next(rows.begin(), row - 1)->first - kBelowHeader);
        return {};
    }
    return QStringLiteral("no visible scroll area holds a ") + className;
}

// What a widget shows, as a player reads it: a button's text, a label's, a document's (an FAQ's
// answer), or the name a control that draws its own text gives itself.
QString shownText(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
        return label->text();
    if (const auto* document = qobject_cast<const QTextEdit*>(widget))
        return document->toPlainText();
    return widget->accessibleName();
}

// Whether `widget` is the one a command names: by what it shows, or "#name" by its object name (a
// control that shows only a glyph).
bool isNamed(const QWidget* widget, const QString& text) {
    return text.startsWith(QLatin1Char('#')) ? widget->objectName() == QStringView(text).mid(1)
                                             : shownText(widget) == text;
}

// The part of `widget` a player sees in its window: its box less what its ancestors clip away.
QRect seenBox(QWidget* widget, QWidget* window) {
    QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (QWidget* outer = widget->parentWidget(); outer != nullptr && outer != window; outer = outer->parentWidget())
        box &= QRect(outer->mapTo(window, QPoint(0, 0)), outer->size());
    return box & window->rect();
}

// The visible widgets of the visible windows, each with the part of it in sight.
struct InSight {
    QWidget* widget;
    QWidget* window;
    QRect box;
};
std::vector<InSight> widgetsInSight() {
    std::vector<InSight> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const QRect box = seenBox(widget, window);
            if (!box.isEmpty())
                found.push_back({widget, window, box});
        }
    }
    return found;
}

// Scrolls what holds the first visible widget that `matches` until the player sees it whole, as a
// player scrolls to a button or a field below the fold.
void scrollIntoSight(const std::function<bool(const QWidget*)>& matches) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !matches(widget))
                continue;
            for (QWidget* outer = widget->parentWidget(); outer != nullptr; outer = outer->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(outer)) {
                    area->ensureWidgetVisible(widget, 0, 24);
                    return;
                }
        }
    }
}

// Presses the widget showing `text`; what went wrong, else nothing. `retry` tells whether waiting
// may mend it (not in sight yet, or something still over it).
QString click(const QString& text, bool& retry) {
    retry = false;
    scrollIntoSight([&text](const QWidget* widget) { return isNamed(widget, text); });
    QStringList covered;
    for (const InSight& seen : widgetsInSight()) {
        if (!isNamed(seen.widget, text))
            continue;
        // A press at its middle reaches it, a child of it, or the control it is drawn on; else
        // something lies over it.
        QWidget* hit = seen.window->childAt(seen.box.center());
        if (hit != seen.widget && !seen.widget->isAncestorOf(hit) && !(hit != nullptr && hit->isAncestorOf(seen.widget))) {
            covered.append(hit != nullptr ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing"));
            continue;
        }
        if (!seen.widget->isEnabled())
            return QStringLiteral("\"%1\" is disabled").arg(text);
        // Through the window, as the system delivers a press: to whatever is under the pointer.
        QTest::mouseClick(seen.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, seen.box.center());
        return {};
    }
    retry = true;
    if (!covered.isEmpty())
        return QStringLiteral("\"%1\" is covered by %2").arg(text, covered.join(QStringLiteral(", ")));
    return QStringLiteral("nothing in sight shows \"%1\"").arg(text);
}

QString type(const QString& hint, const QString& text) {
    scrollIntoSight([&hint](const QWidget* widget) {
        const auto* field = qobject_cast<const QLineEdit*>(widget);
        return field != nullptr && field->placeholderText() == hint;
    });
    for (const InSight& seen : widgetsInSight()) {
        auto* field = qobject_cast<QLineEdit*>(seen.widget);
        if (field == nullptr || field->placeholderText() != hint)
            continue;
        if (!field->isEnabled())
            return QStringLiteral("the field \"%1\" is disabled").arg(hint);
        QTest::mouseClick(seen.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, seen.box.center());
        if (field->isReadOnly())
            return QStringLiteral("the field \"%1\" takes no typing").arg(hint);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        return {};
    }
    return QStringLiteral("no field in sight has the hint \"%1\"").arg(hint);
}

// A key pressed and let go in the active window, as the system delivers it to the focused widget.
QString pressKey(const QString& name) {
    bool known = false;
    const int key = QMetaEnum::fromType<Qt::Key>().keyToValue(("Key_" + name).toLatin1().constData(), &known);
    QWidget* window = QApplication::activeWindow();
    if (!known)
        return QStringLiteral("no key is named %1").arg(name);
    if (window == nullptr || window->windowHandle() == nullptr)
        return QStringLiteral("no window is active");
    QTest::keyClick(window->windowHandle(), Qt::Key(key));
    return {};
}

// Every text a player can read: the widgets', and those of the list rows in sight (a row is drawn
// from its model's named roles, not made of widgets).
QStringList textsInSight() {
    QStringList texts;
    for (const InSight& seen : widgetsInSight()) {
        texts.append(shownText(seen.widget));
        const auto* list = qobject_cast<const QAbstractItemView*>(seen.widget);
        if (list == nullptr || list->model() == nullptr)
            continue;
        const QAbstractItemModel& model = *list->model();
        const QList<int> roles = model.roleNames().keys();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            if (!list->visualRect(index).intersects(list->viewport()->rect()))
                continue;
            for (const int role : roles)
                if (const QVariant value = model.data(index, role); value.typeId() == QMetaType::QString)
                    texts.append(value.toString());
        }
    }
    texts.removeAll(QString());
    return texts;
}

}  // namespace

void BenchDriver::start(WindowEngine& engine) {
    new BenchDriver(engine);
}

BenchDriver::BenchDriver(WindowEngine& engine)
    : QObject(qApp), _engine(engine), _input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)) {
    connect(_input, &QSocketNotifier::activated, this, &BenchDriver::readCommands);
    std::printf("driver ready\n");
    std::fflush(stdout);
}

BenchDriver::~BenchDriver() = default;

void BenchDriver::readCommands() {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        // The bench has gone: nobody steers any more.
        _input->setEnabled(false);
        return;
    }
    _pending.append(buffer, got);
    for (qsizetype end; (end = _pending.indexOf('\n')) >= 0;) {
        const QString line = QString::fromUtf8(_pending.left(end)).trimmed();
        _pending.remove(0, end + 1);
        if (!line.isEmpty())
            guarded(QStringLiteral("bench driver"), [&] { run(line); });
    }
}

void BenchDriver::answer(const QString& command, const QString& failure) {
    if (failure.isEmpty())
        std::printf("driver ok %s\n", qPrintable(command));
    else
        std::printf("driver failed %s: %s\n", qPrintable(command), qPrintable(failure));
    std::fflush(stdout);
}

void BenchDriver::waitForText(const QString& text, qint64 deadlineMs) {
    const QStringList texts = textsInSight();
    if (std::any_of(texts.begin(), texts.end(), [&text](const QString& shown) { return shown.contains(text); })) {
        answer(QStringLiteral("wait"));
    } else if (QDateTime::currentMSecsSinceEpoch() >= deadlineMs) {
        QStringList seen;
        for (const QString& shown : texts)
            if (!seen.contains(shown.simplified().left(60)))
                seen.append(shown.simplified().left(60));
        answer(QStringLiteral("wait"),
               QStringLiteral("\"%1\" never showed; in sight: %2").arg(text, seen.join(QStringLiteral(" | "))));
    } else {
        QTimer::singleShot(100, this, [this, text, deadlineMs] {
            guarded(QStringLiteral("bench driver"), [&] { waitForText(text, deadlineMs); });
        });
    }
}

void BenchDriver::clickWhenInSight(const QString& text, qint64 deadlineMs) {
    bool retry = false;
    const QString failure = click(text, retry);
    if (!retry || QDateTime::currentMSecsSinceEpoch() >= deadlineMs) {
        answer(QStringLiteral("click"), failure);
        return;
    }
    QTimer::singleShot(100, this, [this, text, deadlineMs] {
        guarded(QStringLiteral("bench driver"), [&] { clickWhenInSight(text, deadlineMs); });
    });
}

void BenchDriver::run(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString& command = words.first();
    AppServices* services = servicesOf(_engine);
    WindowManager* window = _engine.service<WindowManager>();
    if (services == nullptr || window == nullptr) {
        answer(command, QStringLiteral("the main window is not up"));
        return;
    }
    if (command == QLatin1String("home") && words.size() == 1) {
        // Every dialog layer over the dashboard goes, then the lobby shows.
        services->router.popUntilRouteWithName(BaseAppRoute::kName);
        runDetached(
            this,
            [](AppRouter& router, BenchDriver* driver) -> QCoro::Task<> {
                co_await router.navigate(AppRouter::dashboardPath(LobbyRoute::kName));
                driver->answer(QStringLiteral("home"));
            }(services->router, this),
            QStringLiteral("bench driver"));
    } else if (command == QLatin1String("open") && words.size() == 2) {
        runDetached(
            this,
            [](AppRouter& router, QString path, BenchDriver* driver) -> QCoro::Task<> {
                co_await router.navigate(path);
                driver->answer(QStringLiteral("open"));
            }(services->router, words[1], this),
            QStringLiteral("bench driver"));
    } else if (command == QLatin1String("scroll-row") && words.size() == 3) {
        answer(command, scrollToRow(_engine.window(), words[1], words[2].toInt()));
    } else if (command == QLatin1String("result") && words.size() == 2) {
        auto* dialog = new BattleResultScreen(*services, words[1], {}, BattleResultScreen::historyBarrier());
        runDetached(
            this, services->router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
            QStringLiteral("bench driver"));
        answer(command);
    } else if (command == QLatin1String("gsi") && words.size() == 3) {
        // Made as a battle makes its server, with the window's real-time link.
        _gsi = appBattleFeeds(*services)->cs2Server(BattleFeeds::Cs2Credentials{words[1].toInt(), words[2], {}},
                                                   QStringLiteral("bench"), services->webSocket);
        runDetached(
            this,
            [](BattleFeeds::Cs2Server& server, BenchDriver* driver) -> QCoro::Task<> {
                QCoro::Task<bool> starting = server.start();
                const bool listening = co_await std::move(starting);
                driver->answer(QStringLiteral("gsi"), listening ? QString() : QStringLiteral("cannot listen on that port"));
            }(*_gsi, this),
            QStringLiteral("bench driver"));
    } else if (command == QLatin1String("click") && words.size() >= 2) {
        clickWhenInSight(line.section(QLatin1Char(' '), 1).trimmed(), QDateTime::currentMSecsSinceEpoch() + kClickPatienceMs);
    } else if (command == QLatin1String("key") && words.size() == 2) {
        answer(command, pressKey(words[1]));
    } else if (command == QLatin1String("type") && line.contains(QLatin1Char('|'))) {
        const QString rest = line.section(QLatin1Char(' '), 1);
        answer(command, type(rest.section(QLatin1Char('|'), 0, 0).trimmed(), rest.section(QLatin1Char('|'), 1)));
    } else if (command == QLatin1String("wait") && words.size() >= 3) {
        const qint64 seconds = words[1].toLongLong();
        waitForText(line.section(QLatin1Char(' '), 2).trimmed(), QDateTime::currentMSecsSinceEpoch() + seconds * 1000);
    } else if (command == QLatin1String("page") && words.size() == 1) {
        answer(QStringLiteral("page ") + services->router.currentPath());
    } else if (command == QLatin1String("quit") && words.size() == 1) {
        // The tray menu's "Sair", as a player ends the program; the answer comes before the end.
        QMenu* menu = services->tray.menu();
        QAction* leave = nullptr;
        if (menu != nullptr)
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Sair"))
                    leave = action;
        answer(command, leave != nullptr ? QString() : QStringLiteral("the tray menu has no \"Sair\""));
        if (leave != nullptr)
            QTimer::singleShot(0, leave, &QAction::trigger);
    } else if (command == QLatin1String("close")) {
        window->close();
        answer(command);
    } else if (command == QLatin1String("show")) {
        window->show();
        window->focus();
        answer(command);
    } else {
        answer(command, QStringLiteral("unknown command or wrong arguments"));
    }
}

}  // namespace kestrova
