// The dashboard's page stack shows its current page only: every page opened over each tab's page
// is drawn alone, and nothing of the page beneath shows around it (it is hidden, and no picture
// of it is drawn in its place).
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "router/router_view.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "ui/dashboard/base_app_screen.h"
#include "wait.h"
#include "world_test.h"

#include <QImage>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

struct Opened {
    const char* name;
    std::function<PageRouteInfo()> route;
};

// The pages of the header's tabs; the lobby's own page is the first.
const std::vector<Opened>& tabs() {
    static const std::vector<Opened> list = {
        {"lobby", [] { return PageRouteInfo(LobbyRoute()); }},
        {"store", [] { return PageRouteInfo(StoreRoute()); }},
        {"battle pass", [] { return PageRouteInfo(BattlePassRoute()); }},
        {"wardrobe", [] { return PageRouteInfo(WardrobeRoute()); }},
        {"leagues", [] { return PageRouteInfo(LeagueListRoute()); }},
        {"ranking", [] { return PageRouteInfo(RankingRoute()); }},
        {"bank", [] { return PageRouteInfo(TransactionsRoute()); }},
        {"trusted user", [] { return PageRouteInfo(TrustedUserRoute()); }},
    };
    return list;
}

// The pages the menu, the header's balance and the pages themselves open over another page.
const std::vector<Opened>& openedPages() {
    static const std::vector<Opened> list = {
        {"settings", [] { return PageRouteInfo(SettingsRoute()); }},
        {"lol calc", [] { return PageRouteInfo(InGameRoute()); }},
        {"profile", [] { return PageRouteInfo(ProfileRoute()); }},
        {"history", [] { return PageRouteInfo(BattleListRoute()); }},
        {"referral", [] { return PageRouteInfo(ReferralRoute()); }},
        {"faq", [] { return PageRouteInfo(FaqRoute()); }},
        {"terms", [] { return PageRouteInfo(UseTermsRoute()); }},
        {"privacy", [] { return PageRouteInfo(PrivacyPolicyRoute()); }},
        {"coin packs", [] { return PageRouteInfo(CoinPurchaseRoute()); }},
        {"cart", [] { return PageRouteInfo(ShoppingCartRoute()); }},
        {"withdrawal", [] { return PageRouteInfo(WithdrawRoute()); }},
        {"lol link", [] { return PageRouteInfo(LinkLolAccountRoute()); }},
    };
    return list;
}

}  // namespace

class DashboardPagesTest : public WorldTest {
    Q_OBJECT
private:

    // Dereferences the active child router unchecked, so it needs the dashboard router to be
    // active; `init` makes sure of this by waiting for the path `/dashboard/lobby` first.
    StackRouter& dashboard() const { return *_world.router().activeChild(); }
    // Null until the app has built its `BaseAppScreen`; `init` polls this for up to 30 s before
    // any test uses it.
    RouterView* pagesView() const {
        auto* frame = _world.app()->findChild<BaseAppScreen*>();
        return frame ? frame->findChild<RouterView*>() : nullptr;
    }
    // Jumps a running transition to its end, so that page visibility is final before it is
    // checked; with no transition running it does nothing. It calls `pagesView()` unchecked, so
    // the view must exist.
    void finishTransition() const {
        if (QVariantAnimation* transition = pagesView()->transition())
            transition->setCurrentTime(RouterView::kTransitionMs);
    }

    // The top page is the only one shown, and without it the view draws nothing at all.
    QString whatShowsBesideTheTop() const {
        // Returns an empty string when only the top page shows; otherwise it returns a
        // comma-joined list of what else shows.
        RouterView* view = pagesView();
        const auto& stack = dashboard().stack();
        QStringList shown;
        // Looks at every entry below the top (`i + 1 < size`) and records the route name of each
        // one whose page is still visible; `stack.back()` below needs a non-empty stack.
        for (std::size_t i = 0; i + 1 < stack.size(); ++i)
            if (stack[i]->page && stack[i]->page->isVisible())
                shown.append(stack[i]->def->name);
        QWidget* top = stack.back()->page;
        if (!top->isVisible())
            return QStringLiteral("the top page is hidden");
        // The top page is hidden only for the render, so that the picture holds just what the view
        // draws around it; it is shown again before any pixel is counted.
        top->hide();
        QImage picture(view->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // An empty `QRegion` renders the whole view, and `DrawChildren` alone leaves out the
        // view's background. Because the image starts fully transparent, any non-zero alpha was
        // painted by something other than the top page.
        view->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        top->show();
        int drawn = 0;
        // Samples every second pixel in both directions, so a 1280×768 view reads 640×384 = 245760
        // points; `drawn` counts sampled points, not every pixel.
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                drawn += qAlpha(picture.pixel(x, y)) != 0;
        if (drawn > 0)
            shown.append(QStringLiteral("%1 pixels outside the page").arg(drawn));
        return shown.join(QStringLiteral(", "));
    }

private Q_SLOTS:
    void init() {
        // Each test starts from a signed-in world on the lobby, allowing 30 s for the frame's view
        // and the route to appear.
        _world.startSignedIn();
        _world.showApp(true);
        QTRY_VERIFY_WITH_TIMEOUT(pagesView() != nullptr, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(_world.router().currentPath(), QStringLiteral("/dashboard/lobby"), 30000);
    }
    void cleanup() { _world.stop(); }

    void everyPageOverEveryTabShowsAlone() {
        for (const Opened& tab : tabs()) {
            // The stack always starts with the lobby, and the tab's page goes above it unless the
            // tab is the lobby itself, so the lobby case has a one-entry stack.
            std::vector<PageRouteInfo> stack{LobbyRoute()};
            if (QLatin1String(tab.name) != QLatin1String("lobby"))
                stack.push_back(tab.route());
            testing::waitFor(dashboard().replaceAll(std::move(stack)));
            finishTransition();
            QCOMPARE(whatShowsBesideTheTop(), QString());
            // Every opened page is pushed and popped over every tab, which gives 8 × 12 = 96
            // push/pop pairs, each checked twice.
            for (const Opened& page : openedPages()) {
                const QString where =
                    QStringLiteral("%1 over %2").arg(QLatin1String(page.name), QLatin1String(tab.name));
                // The push is started without waiting for its result, and the top route's name is
                // then polled instead; the result itself is thrown away.
                runDetached(pagesView(), dashboard().push(page.route()), [](const std::optional<QVariant>&) {});
                QTRY_VERIFY2_WITH_TIMEOUT(dashboard().top()->def->name == page.route().name, qPrintable(where), 30000);
                finishTransition();
                // On failure `whatShowsBesideTheTop` runs a second time just to build the message;
                // it renders again, but that does not change the stack.
                QVERIFY2(whatShowsBesideTheTop().isEmpty(),
                         qPrintable(where + QStringLiteral(": ") + whatShowsBesideTheTop()));
                // `pop` must report that it removed the pushed page, so the next check sees the
                // tab's page on top again.
                QVERIFY(dashboard().pop());
                finishTransition();
                QVERIFY2(whatShowsBesideTheTop().isEmpty(),
                         qPrintable(where + QStringLiteral(", back: ") + whatShowsBesideTheTop()));
            }
        }
    }
};

QTEST_MAIN(DashboardPagesTest)
#include "tst_dashboard_pages.moc"
