#pragma once

#include <QWidget>

#include <memory>

namespace kestrova {

class HeaderProvider;
class WebSocketManager;

// The root of the main window's view tree: holds the two app-wide notifiers, each made at its
// first read and gone with the view tree, above the app itself.
class NotifierScope : public QWidget {
    Q_OBJECT
public:
    explicit NotifierScope(QWidget* parent = nullptr);
    ~NotifierScope() override;

    // Places the app inside the scope.
    void setChild(QWidget* child);

    WebSocketManager& webSocketManager();
    HeaderProvider& headerProvider();

    // The scope above `view`; a view outside any scope is a programming error.
    static NotifierScope& of(const QWidget* view);
    // The scope above `view`, or none while it is not in the main window's tree.
    static NotifierScope* find(const QWidget* view);

private:
    std::unique_ptr<WebSocketManager> _webSocketManager;
    std::unique_ptr<HeaderProvider> _headerProvider;
};

}  // namespace kestrova
