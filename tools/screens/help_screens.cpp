#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "ui/help/faq_screen.h"
#include "wait.h"

namespace kestrova::screens {

namespace {

void dashboardPage(Renderer& renderer, const QString& name, const QString& path,
                   const std::function<void(App&)>& then = {}) {
    renderApp(
        renderer, name, true,
        [path, then](App& app) {
            testing::waitFor(app.services().router.navigate(path));
            if (then) {
                Renderer::settle(600);
                then(app);
            }
        },
        1200);
}

void inbox(Renderer& renderer, const QString& name, bool empty) {
    if (empty)
        renderer.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"),
                                  {{"count", 0}, {"results", Json::array()}});
    renderApp(
        renderer, name, true,
        [](App& app) {
            runDetached(&app, app.services().router.push(InboxRoute()), [](const std::optional<QVariant>&) {});
        },
        1200);
}

}  // namespace

std::vector<Screen> helpScreens() {
    return {
        {QStringLiteral("help/faq"),
         [](Renderer& r) { dashboardPage(r, QStringLiteral("help/faq"), QStringLiteral("/dashboard/faq")); }},
        {QStringLiteral("help/faq_third_question"),
         [](Renderer& r) {
             dashboardPage(
                 r, QStringLiteral("help/faq_third_question"), QStringLiteral("/dashboard/faq"), [](App& app) {
                     if (auto* faq = app.findChild<FaqScreen*>(); faq != nullptr && faq->questions().size() > 2)
                         faq->setCurrentQuestion(faq->questions()[2]);
                 });
         }},
        {QStringLiteral("help/use_terms"),
         [](Renderer& r) {
             dashboardPage(r, QStringLiteral("help/use_terms"), QStringLiteral("/dashboard/use-terms"));
         }},
        {QStringLiteral("help/privacy_policy"),
         [](Renderer& r) {
             dashboardPage(r, QStringLiteral("help/privacy_policy"), QStringLiteral("/dashboard/privacy-policy"));
         }},
        {QStringLiteral("help/inbox"), [](Renderer& r) { inbox(r, QStringLiteral("help/inbox"), false); }},
        {QStringLiteral("help/inbox_empty"), [](Renderer& r) { inbox(r, QStringLiteral("help/inbox_empty"), true); }},
    };
}

}  // namespace kestrova::screens
