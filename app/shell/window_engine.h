#pragma once

#include "core/json.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace kestrova {

// Thrown by a window's method handler; the caller's task fails with it.
class MethodCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The object graph of one top-level window: the window, its start arguments and the platform
// services registered for it. Two engines share no object; they talk only through method calls
// (WindowController, WindowChannel), delivered queued on the event loop.
class WindowEngine : public QObject {
    Q_OBJECT
public:
    using MethodHandler = std::function<Json(const QString& method, const Json& arguments)>;

    // The engine lives as long as its window.
    WindowEngine(QWidget* window, QStringList arguments, qint64 windowId);
    ~WindowEngine() override;

    static WindowEngine* find(qint64 windowId);
    // The engine of the top-level window that `widget` lies in; none outside an engine's window.
    static WindowEngine* of(const QWidget* widget);
    static QList<WindowEngine*> all();

    qint64 windowId() const { return _windowId; }
    const QStringList& arguments() const { return _arguments; }
    QWidget* window() const { return _window; }

    // The view that fills the window.
    void setRootView(QWidget* view);
    QWidget* rootView() const { return _rootView; }

    template <typename T>
    T* service() const {
        for (const auto& [type, object] : _services)
            if (type == std::type_index(typeid(T)))
                return static_cast<T*>(object.get());
        return nullptr;
    }
    template <typename T>
    T* addService(std::unique_ptr<T> service) {
        T* raw = service.get();
        _services.emplace_back(std::type_index(typeid(T)), std::move(service));
        return raw;
    }

    // This window's own method channel (see WindowController), and its named channels.
    void setMethodHandler(MethodHandler handler) { _methodHandler = std::move(handler); }
    const MethodHandler& methodHandler() const { return _methodHandler; }
    void setChannelHandler(const QString& channel, MethodHandler handler);
    const MethodHandler* channelHandler(const QString& channel) const;

private:
    QPointer<QWidget> _window;
    QStringList _arguments;
    qint64 _windowId;
    QPointer<QWidget> _rootView;
    std::vector<std::pair<std::type_index, std::unique_ptr<QObject>>> _services;
    MethodHandler _methodHandler;
    std::vector<std::pair<QString, MethodHandler>> _channelHandlers;
};

}  // namespace kestrova
