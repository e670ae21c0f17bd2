#include "shell/window_engine.h"

#include <QVBoxLayout>

namespace kestrova {

namespace {
QList<WindowEngine*>& engines() {
    static QList<WindowEngine*> list;
    return list;
}
}  // namespace

WindowEngine::WindowEngine(QWidget* window, QStringList arguments, qint64 windowId)
    : QObject(window), _window(window), _arguments(std::move(arguments)), _windowId(windowId) {
    engines().append(this);
}

WindowEngine::~WindowEngine() {
    // The view goes while the engine and its services still stand: its pages use them as they go
    // (a battle closes its overlay through them), whichever of window and engine is torn down first.
    delete _rootView;
    engines().removeOne(this);
    // Services go in reverse order of registration.
    while (!_services.empty())
        _services.pop_back();
}

WindowEngine* WindowEngine::find(qint64 windowId) {
    for (WindowEngine* engine : engines())
        if (engine->windowId() == windowId)
            return engine;
    return nullptr;
}

WindowEngine* WindowEngine::of(const QWidget* widget) {
    if (widget == nullptr)
        return nullptr;
    const QWidget* window = widget->window();
    for (WindowEngine* engine : engines())
        if (engine->window() == window)
            return engine;
    return nullptr;
}

QList<WindowEngine*> WindowEngine::all() {
    return engines();
}

void WindowEngine::setRootView(QWidget* view) {
    auto* layout = qobject_cast<QVBoxLayout*>(_window->layout());
    if (layout == nullptr) {
        layout = new QVBoxLayout(_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (_rootView)
        delete _rootView;
    _rootView = view;
    layout->addWidget(view);
}

void WindowEngine::setChannelHandler(const QString& channel, MethodHandler handler) {
    for (auto& [name, existing] : _channelHandlers) {
        if (name == channel) {
            existing = std::move(handler);
            return;
        }
    }
    _channelHandlers.emplace_back(channel, std::move(handler));
}

const WindowEngine::MethodHandler* WindowEngine::channelHandler(const QString& channel) const {
    for (const auto& [name, handler] : _channelHandlers)
        if (name == channel && handler)
            return &handler;
    return nullptr;
}

}  // namespace kestrova
