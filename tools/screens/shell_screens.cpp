#include "catalog.h"

#include "main.h"
#include "platform/plugin_registry.h"
#include "platform/window_engine.h"
#include "wait.h"

#include <QCoreApplication>

namespace kestrova::screens {

namespace {

// Runs the app's start-up for `arguments` in a fresh window and saves what it shows.
void renderStart(Renderer& renderer, const QString& name, const QStringList& arguments) {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    auto* engine = new WindowEngine(window, arguments, arguments.isEmpty() ? 0 : 900);
    PluginRegistry::registerAll(*engine);
    kestrova::testing::waitFor(appMain(*engine));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    renderer.saveWindow(name, window);
    delete window;
}

}  // namespace

std::vector<Screen> shellScreens() {
    return {
        {QStringLiteral("shell/main_window"), [](Renderer& r) { renderStart(r, QStringLiteral("shell/main_window"), {}); }},
        {QStringLiteral("shell/overlay_window"),
         [](Renderer& r) {
             renderStart(r, QStringLiteral("shell/overlay_window"),
                         {QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral(R"({"type":"overlay"})")});
         }},
    };
}

}  // namespace kestrova::screens
