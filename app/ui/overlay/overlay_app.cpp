#include "ui/overlay/overlay_app.h"

#include "app_services.h"

namespace kestrova {

OverlayApp::OverlayApp(WindowEngine&, std::unique_ptr<AppServices> services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    setObjectName(QStringLiteral("OverlayApp"));
    setAttribute(Qt::WA_TranslucentBackground);
}

OverlayApp::~OverlayApp() = default;

}  // namespace kestrova
