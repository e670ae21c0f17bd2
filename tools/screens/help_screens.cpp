/*
 * Builds the catalogue of help and Steam-link screens, each pairing a screen name with a lambda
 * that a Renderer runs. Each lambda may first register canned JSON answers on the renderer's
 * backend, ahead of the navigation that requests them. It then calls renderApp with a callback
 * that moves the app to the page and adjusts it before the capture. The three helpers cover plain
 * dashboard pages, the inbox, and the Steam link page fed with one account record and one
 * match-check status.
 */
#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "steam_records.h"
#include "ui/help/faq_screen.h"
#include "ui/steam/link_steam_account_screen.h"
#include "wait.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kestrova::screens {

namespace {

using testing::steamRecord;

// Navigates the router to `path` and blocks until that navigation finishes; `then` is an optional
// step that runs on the loaded page.
void dashboardPage(Renderer& renderer, const QString& name, const QString& path,
                   const std::function<void(App&)>& then = {}) {
    renderApp(
        renderer, name, true,
        [path, then](App& app) {
            testing::waitFor(app.services().router.navigate(path));
            // The extra 600 ms settle is paid only when there is a follow-up step, so plain pages
            // go straight on.
            if (then) {
                Renderer::settle(600);
                then(app);
            }
        },
        1200);
}

// With `empty` the messages endpoint answers a count of 0 and an empty results array; otherwise
// the backend's existing answer is left in place.
void inbox(Renderer& renderer, const QString& name, bool empty) {
    if (empty)
        renderer.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"),
                                  {{"count", 0}, {"results", Json::array()}});
    renderApp(
        renderer, name, true,
        [empty](App& app) {
            // The push is run detached and its result is dropped, unlike the navigate calls
            // elsewhere, which are waited on.
            runDetached(&app, app.services().router.push(InboxRoute()), [](const std::optional<QVariant>&) {});
            // The wait for list rows is skipped for the empty inbox, which has no rows to wait
            // for.
            if (!empty)
                Renderer::settleUntilRows(app, QStringLiteral("messageList"));
        },
        1200);
}

// The Steam link of the demo player with `record`; `validation` answers the last-match check.
void steamLink(Renderer& renderer, const QString& name, const Json& record, int validation, bool help = false) {
    // The account record decides which Steam step the page shows, since each entry below passes a
    // different mix of null and set fields.
    renderer.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/steam_gamer_name/"), record);
    // Statuses under 300 answer {"match_id": 1}; any other status answers a "detail" error body.
    // For example, 200 gives the match body with status 200, and 404 gives the detail body with
    // status 404.
    renderer.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/last_counter_strike_match_id/"),
                              validation < 300 ? Json{{"match_id", 1}} : Json{{"detail", "Sem partida."}}, validation);
    renderApp(
        renderer, name, true,
        [help](App& app) {
            testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/steam-account/1")));
            Renderer::settle(800);
            // Animations are cut short so the capture shows their end state, and the help dialog
            // opens only on request.
            if (auto* screen = app.findChild<LinkSteamAccountScreen*>()) {
                screen->finishAnimations();
                if (help)
                    screen->showSteamHelpDialog();
            }
        },
        1200);
}

}  // namespace

// The Steam entries step through the link flow. No fields with 404 gives sign-in, and a name plus
// a code gives step two. All three fields give linked with 200 and failed with 404, while a name
// alone with `help` opens the dialog.
std::vector<Screen> helpScreens() {
    return {
        {QStringLiteral("help/faq"),
         [](Renderer& r) { dashboardPage(r, QStringLiteral("help/faq"), QStringLiteral("/dashboard/faq")); }},
        {QStringLiteral("help/faq_third_question"),
         [](Renderer& r) {
             dashboardPage(
                 r, QStringLiteral("help/faq_third_question"), QStringLiteral("/dashboard/faq"), [](App& app) {
                     // The size check guards the index 2, which is the third question in
                     // zero-based order.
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
        {QStringLiteral("help/use_terms_cut_short"),
         [](Renderer& r) {
             // Terms of thousands of table rows: shown to the cap, then the note that they were cut.
             std::string terms = "# Termos de Uso\n\nTabela de taxas:\n\n| faixa | taxa |\n|---|---|\n";
             // Appends 3000 rows numbered 0 to 2999 to the markdown table.
             for (int row = 0; row < 3000; ++row)
                 terms += "| " + std::to_string(row) + " | 5% |\n";
             // The whole markdown text is served as the JSON body of the terms endpoint.
             r.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/use_terms/"), terms);
             dashboardPage(r, QStringLiteral("help/use_terms_cut_short"), QStringLiteral("/dashboard/use-terms"),
                           [](App& app) {
                               // Every scroll area whose class inherits kestrova::MarkdownView is
                               // moved to its maximum, so the end of the rendered text is in view.
                               for (auto* view : app.findChildren<QAbstractScrollArea*>(QString()))
                                   if (view->inherits("kestrova::MarkdownView"))
                                       view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
                           });
         }},
        {QStringLiteral("help/inbox"), [](Renderer& r) { inbox(r, QStringLiteral("help/inbox"), false); }},
        {QStringLiteral("help/inbox_empty"), [](Renderer& r) { inbox(r, QStringLiteral("help/inbox_empty"), true); }},
        {QStringLiteral("steam/step1_sign_in"),
         [](Renderer& r) {
             steamLink(r, QStringLiteral("steam/step1_sign_in"), steamRecord(nullptr, nullptr, nullptr), 404);
         }},
        {QStringLiteral("steam/step2_codes"),
         [](Renderer& r) {
             steamLink(r, QStringLiteral("steam/step2_codes"), steamRecord("jogador", "7B2Q-ZR8K1-DH4M9", nullptr),
                       404);
         }},
        {QStringLiteral("steam/step3_linked"),
         [](Renderer& r) {
             steamLink(r, QStringLiteral("steam/step3_linked"),
                       steamRecord("jogador", "7B2Q-ZR8K1-DH4M9", "CSGO-A1B2C-D3E4F-G5H6J-K7L8M-N9P0Q"), 200);
         }},
        {QStringLiteral("steam/step3_failed"),
         [](Renderer& r) {
             steamLink(r, QStringLiteral("steam/step3_failed"),
                       steamRecord("jogador", "7B2Q-ZR8K1-DH4M9", "CSGO-A1B2C-D3E4F-G5H6J-K7L8M-N9P0Q"), 404);
         }},
        {QStringLiteral("steam/help_dialog"),
         [](Renderer& r) {
             steamLink(r, QStringLiteral("steam/help_dialog"), steamRecord("jogador", nullptr, nullptr), 404, true);
         }},
    };
}

}  // namespace kestrova::screens
