#pragma once

#include "router/route.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

class RouterView;

// A page that wants to know what happens to it on its stack.
class RouteAware {
public:
    virtual ~RouteAware() = default;
    // The page above it was popped.
    virtual void didPopNext() {}
    // A navigation reached the page while it was on the stack and brought other arguments (a new
    // query): the new route data, what the page would now be built from.
    virtual void didChangeArguments(const RouteData& /*data*/) {}
};

// The result a pushed page gives back when it is popped (none when it is removed otherwise).
class PopCompleter : public QObject {
    Q_OBJECT
public:
    void complete(std::optional<QVariant> result) {
        if (_done)
            return;
        _done = true;
        Q_EMIT done(result);
    }
    bool isDone() const { return _done; }
Q_SIGNALS:
    void done(std::optional<QVariant> result);

private:
    bool _done = false;
};

// One stack of pages over one level of the route table; a route with children holds a nested
// StackRouter for them. Operations that enter a route run its guards first and fail with
// NavigationError when no route matches or the page cannot be built; the stack is then as before.
class StackRouter : public QObject {
    Q_OBJECT
public:
    // Owns its page and nested router until it is disposed: an entry dropped on the way (a failed
    // build of a nested page, a guard that stops) takes both with it.
    struct Entry {
        quint64 id = 0;
        const RouteDef* def = nullptr;
        PageRouteInfo route;
        QHash<QString, QString> pathParams;
        QPointer<QWidget> page;
        std::unique_ptr<StackRouter> child;
        std::shared_ptr<PopCompleter> completer;

        Entry() = default;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();
    };

    StackRouter(const std::vector<RouteDef>* routes, bool topLevel, StackRouter* parent = nullptr);
    ~StackRouter() override;

    const std::vector<std::unique_ptr<Entry>>& stack() const { return _stack; }
    const Entry* top() const { return _stack.empty() ? nullptr : _stack.back().get(); }
    StackRouter* parentRouter() const { return _parent; }
    StackRouter& root();
    // The services of the window this hierarchy belongs to, handed to every page it builds; none
    // unless the root router was given them.
    AppServices* services() const { return _parent != nullptr ? _parent->services() : _services; }
    void setServices(AppServices* services) { _services = services; }
    // The nested router of the top page, when it has one.
    StackRouter* activeChild() const;
    const std::vector<RouteDef>& routes() const { return *_routes; }

    // The path of what is shown: "/dashboard/lobby".
    QString currentPath() const;
    // Whether the path appears anywhere in the current address.
    bool isPathActive(const QString& path) const;
    // The names of the stack from the bottom, nested stacks in brackets: "BaseAppRoute[LobbyRoute]".
    QString describeStack() const;

    // Pushes and waits until that page is popped: its result, or none when it went otherwise.
    QCoro::Task<std::optional<QVariant>> push(PageRouteInfo route);
    // Replaces the top page.
    QCoro::Task<> replace(PageRouteInfo route);
    // Replaces the whole stack.
    QCoro::Task<> replaceAll(std::vector<PageRouteInfo> routes);
    // Pops the topmost page of this router's hierarchy; false when nothing can be popped.
    bool pop(const QVariant& result = QVariant());
    // A dialog, drawer or menu: a layer above everything on the root router, popped like a page.
    QCoro::Task<std::optional<QVariant>> pushDialog(QWidget* dialog);
    // Pops that page (and whatever lies above it) with a result, wherever it is.
    bool popPage(QWidget* page, const QVariant& result = QVariant());
    // Pops until a page of that name is on top of its stack.
    void popUntilRouteWithName(const QString& name);
    // An absolute path goes from the root router; a relative one from this router's level.
    QCoro::Task<> navigate(QString path);

    // The route objects a path stands for, outermost first; NavigationError when none matches.
    std::vector<PageRouteInfo> match(const QString& path) const;

    void attachView(RouterView* view);

Q_SIGNALS:
    // Any change of any stack in the hierarchy, sent by the root router.
    void navigationChanged();
    void didPush(const QString& routeName);
    void didPop(const QString& routeName);

private:
    friend class RouterView;

    struct Built {
        std::unique_ptr<Entry> entry;
    };

    const RouteDef* find(const QString& name) const;
    QCoro::Task<bool> runGuards(const RouteDef& def);
    std::unique_ptr<Entry> build(const PageRouteInfo& route, const QHash<QString, QString>& inherited);
    RouteData dataFor(const Entry& entry);
    QCoro::Task<> seedChild(Entry& entry);
    // A route of this level built with its nested pages, ready to go on the stack; none when a
    // guard stopped it. Throws for a name this level does not have.
    QCoro::Task<std::unique_ptr<Entry>> prepare(const PageRouteInfo& route);
    // Onto the stack and the view; `announce` tells the observers, for the entry and whatever was
    // seeded beneath it (seeded pages are announced with the page that holds them, once it is in).
    void add(std::unique_ptr<Entry> entry, bool animate, bool announce = true);
    void announcePushes(const Entry& entry);
    std::unique_ptr<Entry> takeTop();
    // Disposes the entries above `index` (only the last one with its transition); whether there were any.
    bool popAbove(std::size_t index, bool animateLast);
    // Whether a page of that name is on this stack or on a nested stack of one of its pages.
    bool holdsRoute(const QString& name) const;
    void dispose(std::unique_ptr<Entry> entry, bool animate, std::optional<QVariant> result);
    void notifyChanged();
    QCoro::Task<> navigateInfos(std::vector<PageRouteInfo> chain);
    std::optional<std::vector<PageRouteInfo>> matchLevel(const std::vector<RouteDef>& routes, bool topLevel,
                                                         QStringList segments, const QUrlQuery& query) const;
    QHash<QString, QString> inheritedParams() const;
    QString entryPath(const Entry& entry) const;

    // A route of this level on its way onto the stack (its guards still running): a navigation to
    // the same page meanwhile waits for it instead of building a second one beside it.
    struct UnderWay {
        QString name;
        QHash<QString, QString> pathParams;
        std::shared_ptr<PopCompleter> done;  // told once it is on the stack or stopped
    };
    std::shared_ptr<PopCompleter> underWay(const PageRouteInfo& route) const;

    const std::vector<RouteDef>* _routes;
    bool _topLevel;
    StackRouter* _parent;
    AppServices* _services = nullptr;
    std::vector<std::unique_ptr<Entry>> _stack;
    std::vector<UnderWay> _underWay;
    QPointer<RouterView> _view;
    quint64 _nextId = 1;
    // Counted on the root: a navigation that reached a nested level already told its change.
    quint64 _changesTold = 0;
};

// A back arrow's action: pops `router`'s current page while the router lives; none, or nothing
// beneath the page: nothing happens.
std::function<void()> popOf(StackRouter* router);

}  // namespace kestrova
