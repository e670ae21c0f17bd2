#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QVariant>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QWidget;

namespace kestrova {

class AppServices;
class StackRouter;
struct RouteData;

// A route's name as the table, its route objects and its page spell it ("LoginRoute"): written
// once, as the route object's kName.
struct RouteName {
    constexpr explicit RouteName(const char* name) : text(name) {}
    operator QString() const { return text; }
    QLatin1String text;
};
inline bool operator==(const QString& name, RouteName route) {
    return name == route.text;
}
inline bool operator!=(const QString& name, RouteName route) {
    return name != route.text;
}

// Raised by the router for a path it has no route for, or a page it cannot build (a missing or
// malformed parameter, a missing argument). The current page stays.
class NavigationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments a route object carries in memory, beside its path.
struct RouteArgs {
    virtual ~RouteArgs() = default;
    virtual QString toString() const = 0;
};

// How a page enters and what stays visible beneath it.
enum class RouteType {
    Default,    // fades in; the page beneath shrinks to 0.95 and rises by 5 %; not opaque
    NoEffect,   // appears at once
    SlideFade,  // slides in from the right while fading in
    Dialog,     // a layer above the page, which stays as it is beneath a barrier
};

// Lets a navigation through, or stops it (after redirecting elsewhere itself).
class RouteGuard {
public:
    virtual ~RouteGuard() = default;
    virtual QCoro::Task<bool> canNavigate(StackRouter& router) = 0;
};

using PageBuilder = std::function<QWidget*(const RouteData& data)>;

// One entry of the route table.
struct RouteDef {
    QString name;
    QString path;  // empty: made from the name
    bool initial = false;
    std::vector<std::shared_ptr<RouteGuard>> guards;
    RouteType type = RouteType::Default;
    PageBuilder builder;
    std::vector<RouteDef> children;

    // The path as it is matched: explicit, or the name in kebab case ("/" in front at the top).
    QString effectivePath(bool topLevel) const;
};

// "LoginRoute" -> "login-route".
QString kebabCase(const QString& name);

// A route object: the name of a route with what it carries. Pages are pushed, replaced and
// compared by these.
struct PageRouteInfo {
    QString name;
    std::shared_ptr<const RouteArgs> args;
    QHash<QString, QString> rawPathParams;
    QUrlQuery query;
    std::vector<PageRouteInfo> children;  // the initial stack of a nested router

    PageRouteInfo() = default;
    explicit PageRouteInfo(QString routeName, std::shared_ptr<const RouteArgs> routeArgs = nullptr,
                           QHash<QString, QString> pathParams = {}, QUrlQuery routeQuery = {})
        : name(std::move(routeName)), args(std::move(routeArgs)), rawPathParams(std::move(pathParams)),
          query(std::move(routeQuery)) {}
};

// What a page is built from.
struct RouteData {
    const RouteDef* def = nullptr;
    PageRouteInfo route;
    QHash<QString, QString> pathParams;  // own and inherited from parent routes
    StackRouter* router = nullptr;       // the router whose stack holds the page
    StackRouter* childRouter = nullptr;  // for a route with children: its nested router
    AppServices* services = nullptr;     // the services of the router's window

    template <typename T>
    const T* argsAs() const {
        return dynamic_cast<const T*>(route.args.get());
    }
    // The path parameter as an integer; a missing or malformed one is a NavigationError.
    int intParam(const QString& name) const;
    QString stringParam(const QString& name) const;
    std::optional<QString> optionalParam(const QString& name) const;
    QString queryValue(const QString& name) const;
};

}  // namespace kestrova
