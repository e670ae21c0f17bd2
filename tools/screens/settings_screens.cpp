#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "shell/window_manager.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/update_required_screen.h"
#include "wait.h"
#include "widgets/download_latest_version_button.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QMenu>

namespace kestrova::screens {

namespace {

void settingsPage(Renderer& renderer, const QString& name, bool devMode) {
    GlobalSettings& settings = renderer.services().settings;
    settings.isDevMode = devMode;
    settings.isGameOverlayActive = !devMode;
    renderApp(
        renderer, name, true,
        [](App& app) {
            kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/settings")));
        },
        1200);
    settings.loadSettings();
}

void updatePage(Renderer& renderer, const QString& name, bool downloading) {
    // The demo installer, held half-way when the picture is of a running download.
    auto stream = std::make_shared<testing::FakeStream>();
    auto held = std::make_shared<bool>(downloading);
    renderer.backend().on(QStringLiteral("GET"), QStringLiteral("/downloads/kestrova-setup-2.12.20.exe"),
                          [stream, held](const testing::RecordedRequest&) {
                              if (*held)
                                  return testing::FakeReply::streamed(stream, 200, "application/octet-stream", 1000);
                              return testing::FakeReply::text(QByteArray(64 * 1024, 'Z'), 200,
                                                              "application/octet-stream");
                          });
    renderApp(
        renderer, name, true,
        [downloading, stream](App& app) {
            // The push ends only when the page is popped, which this page never is.
            runDetached(&app, app.services().router.push(UpdateRequiredRoute()), [](const std::optional<QVariant>&) {});
            if (!downloading)
                return;
            Renderer::settle(900);
            if (auto* button = app.findChild<DownloadLatestVersionButton*>())
                button->button()->click();
            Renderer::settle(300);
            stream->write(QByteArray(620, 'Z'));
        },
        1200);
    stream->abort();
    *held = false;
}

// The settings page in developer mode after "INSTALAR NOVA VERSAO" on this system, where no
// installer can be verified.
void unverifiedInstaller(Renderer& renderer) {
    renderer.services().settings.isDevMode = true;
    renderApp(
        renderer, QStringLiteral("settings/update_unverified"), true,
        [](App& app) {
            kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/settings")));
            Renderer::settle(900);
            auto* button = app.findChild<DownloadLatestVersionButton*>();
            if (button == nullptr)
                return;
            button->button()->click();
            for (int i = 0; i < 100 && !button->isDownloaded(); ++i)
                Renderer::settle(50);
            // The download's own snack bar has had its turn.
            if (auto* messenger = SnackBarMessenger::of(app.window(), false))
                messenger->hideCurrent();
            button->button()->click();
        },
        1200);
    renderer.services().settings.loadSettings();
}

void trayMenu(Renderer& renderer) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* manager = new WindowManager(&window);
    TrayService tray;
    tray.init(*manager);
    QMenu* menu = tray.menu();
    menu->setAttribute(Qt::WA_DontShowOnScreen);
    menu->popup(QPoint(0, 0));
    Renderer::settle(100);
    renderer.saveWindow(QStringLiteral("settings/tray_menu"), menu);
    menu->hide();
}

}  // namespace

std::vector<Screen> settingsScreens() {
    return {
        {QStringLiteral("settings/settings"),
         [](Renderer& r) { settingsPage(r, QStringLiteral("settings/settings"), false); }},
        {QStringLiteral("settings/settings_dev_mode"),
         [](Renderer& r) { settingsPage(r, QStringLiteral("settings/settings_dev_mode"), true); }},
        {QStringLiteral("settings/update_required"),
         [](Renderer& r) { updatePage(r, QStringLiteral("settings/update_required"), false); }},
        {QStringLiteral("settings/update_downloading"),
         [](Renderer& r) { updatePage(r, QStringLiteral("settings/update_downloading"), true); }},
        {QStringLiteral("settings/update_unverified"), [](Renderer& r) { unverifiedInstaller(r); }},
        {QStringLiteral("settings/tray_menu"), [](Renderer& r) { trayMenu(r); }},
    };
}

}  // namespace kestrova::screens
