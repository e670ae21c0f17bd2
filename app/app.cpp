#include "app.h"

#include "app_router.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/router/router_view.h"
#include "platform/window_manager.h"
#include "services/tray_service.h"
#include "widgets/vantor_aura/confirm_dialog.h"

#include <QVBoxLayout>

namespace kestrova {

namespace {
const QString kScheme = QStringLiteral("kestrova://");

void logIgnoredLink(const QString& path) {
    logLine(QStringLiteral("Link ignored, no such page or not one a link may open: ") + path);
}
}  // namespace

App::App(WindowManager* windowManager, QWidget* parent) : QWidget(parent), _windowManager(windowManager) {
    setObjectName(QStringLiteral("App"));
    setLocale(QLocale(QLocale::Portuguese));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _routerView = new RouterView(appRouter(), this);
    layout->addWidget(_routerView);
    if (_windowManager)
        connect(_windowManager, &WindowManager::closeRequested, this, &App::onWindowClose);
    // Opening "/" leads to "/dashboard", whose guard decides between it and the sign-in page.
    runDetached(this, appRouter().navigate(QStringLiteral("/")), QStringLiteral("first navigation"));
}

App::~App() = default;

void App::offerUpdate(const QString& version, const QString&) {
    runDetached(this,
                confirmDialog(appRouter(), QStringLiteral("NOVA VERSÃO"),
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
        if (_windowManager && _windowManager->isPreventClose())
            TrayService::instance().closeWindow(*_windowManager);
    });
}

void App::onProtocolUrlReceived(const QString& url) {
    const qsizetype at = url.indexOf(kScheme);
    if (at < 0)
        return;
    QString path = url;
    path.replace(at, kScheme.size(), QStringLiteral("/"));
    openOutsidePath(path);
}

void App::onSecondInstance(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(kScheme)) {
            openOutsidePath(QLatin1Char('/') + argument.mid(kScheme.size()));
            break;
        }
    }
    if (_windowManager)
        _windowManager->focus();
}

void App::openOutsidePath(const QString& path) {
    switch (appRouter().checkOutsidePath(path)) {
    case AppRouter::OutsidePath::Reject:
        logIgnoredLink(path);
        return;
    case AppRouter::OutsidePath::AskFirst:
        // The page acts as soon as it opens: only with the user's yes.
        runDetached(this,
                    confirmDialog(appRouter(), QStringLiteral("ABRIR LINK?"),
                                  QStringLiteral("Um link pede para abrir a página %1, que age assim que abre. "
                                                 "Deseja continuar?")
                                      .arg(path),
                                  QStringLiteral("ABRIR"), QStringLiteral("CANCELAR")),
                    [this, path](bool open) {
                        if (open)
                            runDetached(this, appRouter().navigate(path), QStringLiteral("link"));
                    },
                    QStringLiteral("link confirmation"));
        return;
    case AppRouter::OutsidePath::Open:
        runDetached(this, appRouter().navigate(path), QStringLiteral("link"));
        return;
    }
}

}  // namespace kestrova
