#include "ui/overlay/overlay_app.h"

namespace kestrova {

OverlayApp::OverlayApp(WindowEngine&, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OverlayApp"));
    setAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace kestrova
