/*
 * Builds the main window's root widget over an AppServices bundle and sorts every path that
 * arrives from outside the window. The constructor stacks a RouterView of the services' router,
 * hooks the window manager's close request and schedules the first navigation to "/". Protocol
 * URLs and second-start arguments are reduced to a path and passed to the free openOutsidePath.
 * That function asks AppRouter::checkOutsidePath, then logs a refusal, shows a confirmation
 * dialog, or navigates at once. Dialogs and navigations are handed to runDetached together with an
 * owner object.
 */
#include "app.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "router/router_view.h"
#include "services/protocol_link.h"
#include "shell/session_end.h"
#include "shell/window_manager.h"
#include "ui/dialogs/confirm_dialog.h"

#include <QVBoxLayout>

namespace kestrova {

namespace {
void logIgnoredLink(const QString& path) {
    logLine(QStringLiteral("Link ignored, no such page or not one a link may open: ") + path);
}
}  // namespace

App::App(AppServices& services, WindowManager* windowManager, QWidget* parent)
    : QWidget(parent), _services(services), _windowManager(windowManager) {
    setObjectName(QStringLiteral("App"));
    setLocale(QLocale(QLocale::Portuguese));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _routerView = new RouterView(_services.router, this);
    _routerView->setOnWindowBackground(true);
    layout->addWidget(_routerView);
    if (_windowManager)
        connect(_windowManager, &WindowManager::closeRequested, this, &App::onWindowClose);
    new SessionEnd(_services, this);
    // Opening "/" leads to "/dashboard", whose guard decides between it and the sign-in page. In a
    // window that goes after its first frame, drawn before any page: the guard's keyring read (the
    // secret service's library, a D-Bus round trip) would only hold that frame back.
    const auto firstNavigation = [app = QPointer<App>(this)] {
        // The QPointer goes null if the App is destroyed before the window's first frame, so a
        // late callback does nothing.
        if (app != nullptr)
            runDetached(app, app->_services.router.navigate(QStringLiteral("/")), QStringLiteral("first navigation"));
    };
    // Without a window manager there is no frame to wait for, so the first navigation starts right
    // away.
    if (_windowManager)
        _windowManager->afterFirstFrame(firstNavigation);
    else
        firstNavigation();
}

// Delegates while `services` still holds the object, then takes ownership; `_services` keeps
// referring to the same object because only the unique_ptr changes hands.
App::App(std::unique_ptr<AppServices> services, WindowManager* windowManager, QWidget* parent)
    : App(*services, windowManager, parent) {
    _ownedServices = std::move(services);
}

// The body runs before the members are destroyed, so the pages go before _ownedServices frees the
// services; left to ~QWidget's deletion of children, the view would outlive them.
App::~App() {
    // The pages use the services: they go first.
    delete _routerView;
}

void App::offerUpdate(const QString& version, const QString&) {
    // The answer arrives in the callback: only a yes emits installUpdateRequested, and "DEPOIS"
    // simply closes the dialog.
    runDetached(this,
                confirmDialog(_services.router, QStringLiteral("NOVA VERSÃO"),
                              QStringLiteral("A versão %1 do Kestrova está pronta para ser instalada.").arg(version),
                              QStringLiteral("INSTALAR"), QStringLiteral("DEPOIS")),
                [this](bool install) {
                    if (install)
                        Q_EMIT installUpdateRequested();
                },
                QStringLiteral("update offer"));
}

void App::onWindowClose() {
    guarded(QStringLiteral("window close"), [this] {
        // With no window manager, or prevent-close off, the request is left alone; otherwise the
        // tray's closeWindow decides what the close becomes.
        if (_windowManager && _windowManager->isPreventClose())
            _services.tray.closeWindow(*_windowManager);
    });
}

void App::onProtocolUrlReceived(const QString& url) {
    if (const std::optional<QString> path = linkPathFromUrl(url))
        openOutsidePath(*path);
}

void App::onSecondInstance(const QStringList& arguments) {
    if (const std::optional<QString> path = linkPathFromArguments(arguments))
        openOutsidePath(*path);
    // Focus comes after the link has been handed on, and happens even when the arguments hold no
    // link.
    if (_windowManager)
        _windowManager->focus();
}

// The confirmation callback captures `router` by reference, so the router must outlive the dialog.
void openOutsidePath(AppRouter& router, QObject* owner, const QString& path) {
    switch (router.checkOutsidePath(path)) {
    case AppRouter::OutsidePath::Reject:
        logIgnoredLink(path);
        return;
    case AppRouter::OutsidePath::AskFirst:
        // The page acts as soon as it opens: only with the user's yes.
        runDetached(owner,
                    confirmDialog(router, QStringLiteral("ABRIR LINK?"),
                                  QStringLiteral("Um link pede para abrir a página %1, que age assim que abre. "
                                                 "Deseja continuar?")
                                      .arg(path),
                                  QStringLiteral("ABRIR"), QStringLiteral("CANCELAR")),
                    [&router, owner, path](bool open) {
                        // A no drops the link without a log line.
                        if (open)
                            runDetached(owner, router.navigate(path), QStringLiteral("link"));
                    },
                    QStringLiteral("link confirmation"));
        return;
    case AppRouter::OutsidePath::Open:
        runDetached(owner, router.navigate(path), QStringLiteral("link"));
        return;
    }
}

// The App itself is the owner of the navigation.
void App::openOutsidePath(const QString& path) {
    kestrova::openOutsidePath(_services.router, this, path);
}

}  // namespace kestrova
