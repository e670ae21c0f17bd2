#include "catalog.h"

#include "router/router_view.h"
#include "router/stack_router.h"
#include "theme/colors.h"
#include "wait.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova::screens {

namespace {

QWidget* pageBeneath() {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0x2A, 0x0F, 0x5C));
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Página de baixo"), page);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 40px; border: 4px solid #55FB24; margin: 40px;"));
    layout->addWidget(label);
    return page;
}

// A page with a panel in the middle and nothing around it, so the page beneath shows through.
QWidget* newPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(360, 220, 360, 220);
    auto* panel = new QLabel(QStringLiteral("Página nova"), page);
    panel->setAlignment(Qt::AlignCenter);
    panel->setStyleSheet(QStringLiteral("background: #09041B; color: #55FB24; font-size: 32px;"));
    layout->addWidget(panel);
    return page;
}

RouteDef route(const QString& name, PageBuilder builder, bool initial) {
    RouteDef def;
    def.name = name;
    def.path = name.toLower();
    def.initial = initial;
    def.builder = std::move(builder);
    return def;
}

void renderTransition(Renderer& renderer, RouterView::Beneath beneath, const QString& name) {
    static const std::vector<RouteDef> routes = {
        route(
            QStringLiteral("Beneath"), [](const RouteData&) { return pageBeneath(); }, true),
        route(
            QStringLiteral("Above"), [](const RouteData&) { return newPage(); }, false),
    };
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1280, 768);
    StackRouter router(&routes, true);
    auto* view = new RouterView(router, &window, beneath);
    view->resize(window.size());
    window.show();
    kestrova::testing::waitFor(router.navigate(QStringLiteral("/beneath")));
    auto pushed = router.push(PageRouteInfo(QStringLiteral("Above")));
    for (int ms : {0, 150, 300}) {
        view->transition()->setCurrentTime(ms);
        renderer.saveWindow(QStringLiteral("%1_%2ms").arg(name).arg(ms, 3, 10, QLatin1Char('0')), &window);
    }
}

}  // namespace

std::vector<Screen> routerScreens() {
    return {{QStringLiteral("router/default_transition"),
             [](Renderer& r) {
                 renderTransition(r, RouterView::Beneath::Shown, QStringLiteral("router/default_transition"));
             }},
            // The dashboard's stack: the page beneath fades out and is gone once the new one is in.
            {QStringLiteral("router/current_page_only"), [](Renderer& r) {
                 renderTransition(r, RouterView::Beneath::Hidden, QStringLiteral("router/current_page_only"));
             }}};
}

}  // namespace kestrova::screens
