#include "catalog.h"

#include "app_services.h"
#include "core/json.h"
#include "shell/window_engine.h"
#include "ui/overlay/overlay_app.h"

#include <QEnterEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrova::screens {

namespace {

// The overlay over a stand-in for the game, so that its see-through parts show.
class GameBackdrop : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(70, 96, 120));
        sky.setColorAt(1, QColor(150, 120, 80));
        painter.fillRect(rect(), sky);
    }
};

void overlay(Renderer& renderer, const QString& name, const Json& scores, bool hovered) {
    auto* backdrop = new GameBackdrop;
    auto* layout = new QVBoxLayout(backdrop);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* window = new QWidget(backdrop);
    window->setAttribute(Qt::WA_TranslucentBackground);
    auto* windowLayout = new QVBoxLayout(window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    auto* engine = new WindowEngine(
        window, {QStringLiteral("multi_window"), QStringLiteral("90"), QStringLiteral(R"({"type":"overlay"})")}, 90);
    auto* view = new OverlayApp(*engine);
    windowLayout->addWidget(view);
    if (!scores.is_null())
        engine->channelHandler(QStringLiteral("overlay_channel"))->operator()(QStringLiteral("updateScore"), scores);
    if (hovered) {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(view, &enter);
    }
    renderer.save(name, backdrop, QSize(292, 80), 500);
}

}  // namespace

std::vector<Screen> overlayScreens() {
    return {
        {QStringLiteral("overlay/before_scores"),
         [](Renderer& r) { overlay(r, QStringLiteral("overlay/before_scores"), Json(), false); }},
        {QStringLiteral("overlay/scores"),
         [](Renderer& r) {
             overlay(r, QStringLiteral("overlay/scores"),
                     {{"playerUsername", "demo"},
                      {"playerScore", 135.452},
                      {"opponentUsername", "rival_bot"},
                      {"opponentScore", 42.0}},
                     false);
         }},
        // Names with a right-to-left override and marks read as typed.
        {QStringLiteral("overlay/turned_names"),
         [](Renderer& r) {
             overlay(r, QStringLiteral("overlay/turned_names"),
                     {{"playerUsername", "\u202Eevil_\u202Cdemo"},
                      {"playerScore", 12.0},
                      {"opponentUsername", "\u200Frival\u200E_\u061Cbot"},
                      {"opponentScore", 3.0}},
                     false);
         }},
        // Long names fade; a score at zero leaves the green side empty; the controls show on hover.
        {QStringLiteral("overlay/hovered_long_names"),
         [](Renderer& r) {
             overlay(r, QStringLiteral("overlay/hovered_long_names"),
                     {{"playerUsername", "um_nome_muito_comprido_demais"},
                      {"playerScore", 0.0},
                      {"opponentUsername", "outro_nome_bem_comprido_tambem"},
                      {"opponentScore", 1234567.125}},
                     true);
         }},
    };
}

}  // namespace kestrova::screens
