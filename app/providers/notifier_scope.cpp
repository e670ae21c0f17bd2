/*
 * A full-size container whose notifiers are found by walking up from any view below it. Each
 * notifier is built on its first request and lives as long as the scope.
 */
#include "providers/notifier_scope.h"

#include "core/services/web_socket_manager.h"
#include "providers/header_provider.h"

#include <QVBoxLayout>

#include <stdexcept>

namespace kestrova {

NotifierScope::NotifierScope(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // No margins or spacing, so the single child fills the scope.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// Defined here, where the notifier types are complete, as std::unique_ptr needs for destroying
// them.
NotifierScope::~NotifierScope() = default;

void NotifierScope::setChild(QWidget* child) {
    layout()->addWidget(child);
}

WebSocketManager& NotifierScope::webSocketManager() {
    if (!_webSocketManager)
        _webSocketManager = std::make_unique<WebSocketManager>();
    return *_webSocketManager;
}

HeaderProvider& NotifierScope::headerProvider() {
    if (!_headerProvider)
        _headerProvider = std::make_unique<HeaderProvider>();
    return *_headerProvider;
}

NotifierScope* NotifierScope::find(const QWidget* view) {
    // Starts at the view itself, so a scope asking for itself finds itself; a null view gives
    // none.
    for (const QWidget* widget = view; widget != nullptr; widget = widget->parentWidget())
        if (auto* scope = qobject_cast<const NotifierScope*>(widget))
            return const_cast<NotifierScope*>(scope);
    return nullptr;
}

NotifierScope& NotifierScope::of(const QWidget* view) {
    if (NotifierScope* scope = find(view))
        return *scope;
    throw std::logic_error("No NotifierScope above this view");
}

}  // namespace kestrova
