/*
 * Keeps one stack of page entries per level of the route table, with a nested StackRouter inside
 * each entry whose route has children. A path is matched into a chain of PageRouteInfo, and each
 * entry is prepared before it touches the stack: guards run, the page is built, and its nested
 * stack is seeded. Only then is the entry added to the stack and to the attached RouterView.
 * Removal goes through dispose, which hands the page to the view and completes the entry's
 * PopCompleter so an awaiting push resumes. The root router holds the shared state: its signals
 * and the _changesTold counter that lets a navigation across several levels report its change
 * once.
 */
#include "router/stack_router.h"

#include "router/router_view.h"

#include <qcoro6/qcoro/qcorosignal.h>

#include <QScopeGuard>

namespace kestrova {

namespace {

// Empty parts are dropped, so "/a//b/" gives ["a", "b"] and a leading slash makes no difference to
// matching.
QStringList segmentsOf(const QString& path) {
    QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments;
}

// Matches the pattern at the start of `segments`; gives how many segments it used.
std::optional<qsizetype> matchPattern(const QString& pattern, const QStringList& segments,
                                      QHash<QString, QString>& params) {
    const QStringList parts = segmentsOf(pattern);
    qsizetype used = 0;
    // Each part consumes at most one segment. Segments left over are returned to the caller as
    // unused; they are not treated as a failure here.
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1Char(':'))) {
            const bool optional = part.endsWith(QLatin1Char('?'));
            // The colon is dropped, and so is a trailing "?" when present: ":id?" has size 4, so
            // mid(1, 2) gives "id"; ":id" also gives "id".
            const QString name = part.mid(1, part.size() - 1 - (optional ? 1 : 0));
            // An optional parameter still takes a segment whenever one remains, so it cannot be
            // skipped to let a later literal part match that segment.
            if (used < segments.size()) {
                params.insert(name, segments.at(used));
                ++used;
            } else if (!optional) {
                return std::nullopt;
            }
        } else {
            if (used >= segments.size() || segments.at(used) != part)
                return std::nullopt;
            ++used;
        }
    }
    return used;
}

}  // namespace

StackRouter::StackRouter(const std::vector<RouteDef>* routes, bool topLevel, StackRouter* parent)
    : _routes(routes), _topLevel(topLevel), _parent(parent) {}

StackRouter::Entry::~Entry() {
    // The page before its nested router: the page refers to that router, not the other way round.
    delete page.data();
    child.reset();
}

StackRouter::~StackRouter() {
    // Entries are destroyed here without dispose, so neither the view nor the didPop signal hears
    // of them. Each waiting push still resumes with no result.
    while (!_stack.empty()) {
        std::unique_ptr<Entry> entry = takeTop();
        if (entry->completer)
            entry->completer->complete(std::nullopt);
    }
}

StackRouter& StackRouter::root() {
    StackRouter* router = this;
    while (router->_parent != nullptr)
        router = router->_parent;
    return *router;
}

StackRouter* StackRouter::activeChild() const {
    const Entry* entry = top();
    return entry != nullptr ? entry->child.get() : nullptr;
}

const RouteDef* StackRouter::find(const QString& name) const {
    for (const RouteDef& def : *_routes)
        if (def.name == name)
            return &def;
    return nullptr;
}

// Searches the parent's whole stack for the entry owning this router. That entry's pathParams
// already include what it inherited, so parameters accumulate down the levels.
QHash<QString, QString> StackRouter::inheritedParams() const {
    if (_parent == nullptr || _parent->top() == nullptr)
        return {};
    // The nested router belongs to the top entry of its parent.
    for (const auto& entry : _parent->_stack)
        if (entry->child.get() == this)
            return entry->pathParams;
    return {};
}

QString StackRouter::entryPath(const Entry& entry) const {
    // Rebuilds the path from the route pattern using only this entry's own raw parameters. With
    // "league/:id?" and no id, the parts become ["league", ""], and the empty part is removed
    // before joining.
    QString path = entry.def->effectivePath(_topLevel);
    QStringList parts = segmentsOf(path);
    for (QString& part : parts) {
        if (!part.startsWith(QLatin1Char(':')))
            continue;
        const bool optional = part.endsWith(QLatin1Char('?'));
        const QString name = part.mid(1, part.size() - 1 - (optional ? 1 : 0));
        part = entry.route.rawPathParams.value(name);
    }
    parts.removeAll(QString());
    return parts.join(QLatin1Char('/'));
}

QString StackRouter::currentPath() const {
    // Dialogs and menus are layers over a page, not places of their own.
    const Entry* entry = nullptr;
    // Walks from the top down and stops at the first entry that is not a dialog.
    for (auto it = _stack.crbegin(); it != _stack.crend() && entry == nullptr; ++it)
        if ((*it)->def->type != RouteType::Dialog)
            entry = it->get();
    if (entry == nullptr)
        return _topLevel ? QStringLiteral("/") : QString();
    // Example: root top "dashboard" whose nested top is "lobby" gives "/dashboard", then
    // "/dashboard/lobby". Only the top level gets the leading slash.
    QString path = entryPath(*entry);
    if (_topLevel)
        path.prepend(QLatin1Char('/'));
    if (entry->child) {
        const QString childPath = entry->child->currentPath();
        if (!childPath.isEmpty())
            path += QLatin1Char('/') + childPath;
    }
    return path;
}

bool StackRouter::isPathActive(const QString& path) const {
    // Starts from the root, so the answer is the same from any router of the hierarchy.
    const StackRouter* top = this;
    while (top->_parent != nullptr)
        top = top->_parent;
    // Anywhere in the address: the page of one league keeps "/dashboard/leagues" active.
    return top->currentPath().contains(path);
}

QString StackRouter::describeStack() const {
    QStringList names;
    for (const auto& entry : _stack) {
        QString name = entry->def->name;
        if (entry->child)
            name += QLatin1Char('[') + entry->child->describeStack() + QLatin1Char(']');
        names.append(name);
    }
    return names.join(QLatin1Char(','));
}

std::optional<std::vector<PageRouteInfo>> StackRouter::matchLevel(const std::vector<RouteDef>& routes, bool topLevel,
                                                                  QStringList segments, const QUrlQuery& query) const {
    // Only the first route marked initial is used; its own path is matched as if it had been
    // given.
    if (segments.isEmpty()) {
        // The empty path of a level leads to its initial route.
        for (const RouteDef& def : routes) {
            if (def.initial) {
                const QStringList initialSegments = segmentsOf(def.effectivePath(topLevel));
                return matchLevel(routes, topLevel, initialSegments, query);
            }
        }
        return std::nullopt;
    }
    // Routes are tried in table order, and the first one that fully matches wins.
    for (const RouteDef& def : routes) {
        // Parameters are collected per route, so captures from a route that failed partway are
        // discarded.
        QHash<QString, QString> params;
        const std::optional<qsizetype> used = matchPattern(def.effectivePath(topLevel), segments, params);
        if (!used)
            continue;
        const QStringList rest = segments.mid(*used);
        PageRouteInfo info(def.name, nullptr, params);
        // A route with children must let its child level match what remains. An empty remainder
        // leads to that level's initial route. If the child level fails, the next route of this
        // level is tried.
        if (!def.children.empty()) {
            std::optional<std::vector<PageRouteInfo>> children = matchLevel(def.children, false, rest, query);
            if (!children)
                continue;
            info.children = std::move(*children);
            return std::vector<PageRouteInfo>{std::move(info)};
        }
        // A leaf must consume every segment. Only the innermost page of the chain receives the
        // query.
        if (!rest.isEmpty())
            continue;
        info.query = query;
        // Each level yields exactly one element; deeper levels travel in `children`, not as
        // further elements of the vector.
        return std::vector<PageRouteInfo>{std::move(info)};
    }
    return std::nullopt;
}

std::vector<PageRouteInfo> StackRouter::match(const QString& path) const {
    // QUrl separates the query from the path, so "/dashboard/lobby?tab=2" matches on
    // "/dashboard/lobby".
    const QUrl url(path);
    const QUrlQuery query(url);
    const QString pathOnly = url.path();
    std::optional<std::vector<PageRouteInfo>> found;
    if (pathOnly.startsWith(QLatin1Char('/'))) {
        const StackRouter* top = this;
        while (top->_parent != nullptr)
            top = top->_parent;
        found = matchLevel(*top->_routes, top->_topLevel, segmentsOf(pathOnly), query);
    } else {
        found = matchLevel(*_routes, _topLevel, segmentsOf(pathOnly), query);
    }
    if (!found)
        throw NavigationError("No route for the path \"" + path.toStdString() + "\"");
    return *found;
}

QCoro::Task<bool> StackRouter::runGuards(const RouteDef& def) {
    // A router that goes (with its window) while a guard waits stops that navigation there.
    const QPointer<StackRouter> alive(this);
    for (const std::shared_ptr<RouteGuard>& guard : def.guards) {
        // The local shared_ptr keeps the guard alive across the suspension.
        const std::shared_ptr<RouteGuard> keep = guard;
        // Guards receive the root router, whichever level runs them. The first refusal ends the
        // loop.
        const bool allowed = co_await keep->canNavigate(root());
        if (!allowed || !alive)
            co_return false;
    }
    co_return true;
}

std::unique_ptr<StackRouter::Entry> StackRouter::build(const PageRouteInfo& route,
                                                       const QHash<QString, QString>& inherited) {
    const RouteDef* def = find(route.name);
    if (def == nullptr)
        throw NavigationError("No route named \"" + route.name.toStdString() + "\" here");
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->def = def;
    entry->route = route;
    // Own parameters overwrite inherited ones of the same name. Example: inherited {leagueId: 7}
    // plus own {matchId: 3} gives both.
    entry->pathParams = inherited;
    for (auto it = route.rawPathParams.cbegin(); it != route.rawPathParams.cend(); ++it)
        entry->pathParams.insert(it.key(), it.value());
    // The nested router is created before the builder runs, so RouteData::childRouter already
    // points to it.
    if (!def->children.empty())
        entry->child = std::make_unique<StackRouter>(&def->children, false, this);
    // A route without a builder gets a blank QWidget.
    entry->page = def->builder ? def->builder(dataFor(*entry)) : new QWidget;
    entry->completer = std::make_shared<PopCompleter>();
    return entry;
}

RouteData StackRouter::dataFor(const Entry& entry) {
    RouteData data;
    data.def = entry.def;
    data.route = entry.route;
    data.pathParams = entry.pathParams;
    data.router = this;
    data.childRouter = entry.child.get();
    data.services = services();
    return data;
}

QCoro::Task<> StackRouter::seedChild(Entry& entry) {
    if (!entry.child)
        co_return;
    std::vector<PageRouteInfo> children = entry.route.children;
    // Without explicit children, the child level's initial route is used. If it has none, the
    // nested stack stays empty.
    if (children.empty())
        children = entry.child->matchLevel(entry.def->children, false, {}, {}).value_or(std::vector<PageRouteInfo>{});
    for (const PageRouteInfo& child : children) {
        // Nested pages go through build, not prepare, so their guards do not run. They inherit the
        // holder's pathParams directly, because the holder is not yet on this stack for
        // inheritedParams to find. If a build throws, the holding entry is dropped together with
        // what was already seeded.
        std::unique_ptr<Entry> built = entry.child->build(child, entry.pathParams);
        co_await entry.child->seedChild(*built);
        // Told to the observers only once the page that holds it is in: it may still fail.
        entry.child->add(std::move(built), false, false);
    }
}

QCoro::Task<std::unique_ptr<StackRouter::Entry>> StackRouter::prepare(const PageRouteInfo& route) {
    const RouteDef* def = find(route.name);
    // An unknown name throws before any guard runs.
    if (def == nullptr)
        throw NavigationError("No route named \"" + route.name.toStdString() + "\" here");
    const bool allowed = co_await runGuards(*def);
    if (!allowed)
        co_return std::unique_ptr<Entry>();
    std::unique_ptr<Entry> entry = build(route, inheritedParams());
    co_await seedChild(*entry);
    co_return entry;
}

void StackRouter::add(std::unique_ptr<Entry> entry, bool animate, bool announce) {
    // The pointer is taken before the move so the view and the announcements can still reach the
    // entry.
    Entry* raw = entry.get();
    _stack.push_back(std::move(entry));
    if (_view)
        _view->entryAdded(*raw, animate);
    if (!announce)
        return;
    announcePushes(*raw);
    notifyChanged();
}

void StackRouter::announcePushes(const Entry& entry) {
    // In the order they were built: the nested pages first, then the page that holds them.
    if (entry.child)
        for (const auto& seeded : entry.child->_stack)
            entry.child->announcePushes(*seeded);
    // Every push is signalled by the root, so one observer sees all levels.
    Q_EMIT root().didPush(entry.def->name);
}

std::unique_ptr<StackRouter::Entry> StackRouter::takeTop() {
    // Requires a non-empty stack; every caller checks that first.
    std::unique_ptr<Entry> entry = std::move(_stack.back());
    _stack.pop_back();
    return entry;
}

bool StackRouter::popAbove(std::size_t index, bool animateLast) {
    bool popped = false;
    while (_stack.size() > index + 1) {
        // Example: size 4 and index 1 dispose entries 3 and 2. Entry 2 is taken when the size is 3
        // (index + 2), so it is the one that may animate. No change notification is sent here.
        const bool last = _stack.size() == index + 2;
        dispose(takeTop(), animateLast && last, std::nullopt);
        popped = true;
    }
    return popped;
}

bool StackRouter::holdsRoute(const QString& name) const {
    for (const auto& entry : _stack)
        if (entry->def->name == name || (entry->child && entry->child->holdsRoute(name)))
            return true;
    return false;
}

void StackRouter::dispose(std::unique_ptr<Entry> entry, bool animate, std::optional<QVariant> result) {
    const QString name = entry->def->name;
    // From here the page belongs to the view (which may still show it leaving), not to the entry.
    QWidget* page = entry->page.data();
    // Cleared so the Entry destructor does not delete a page that the view may still be animating
    // out.
    entry->page = nullptr;
    if (entry->child && page) {
        // The nested pages go with the page that shows them.
        StackRouter* child = entry->child.release();
        // As a QObject child of the page, the nested router is deleted together with the page.
        child->setParent(page);
    }
    if (_view && page)
        _view->entryRemoved(page, entry->def->type, animate);
    else
        delete page;
    // Removals other than a pop pass no result, so the awaiting push resumes with none.
    if (entry->completer)
        entry->completer->complete(std::move(result));
    Q_EMIT root().didPop(name);
}

void StackRouter::notifyChanged() {
    // Callers compare this count before and after a nested call to learn whether a deeper level
    // already reported the change.
    ++root()._changesTold;
    Q_EMIT root().navigationChanged();
}

QCoro::Task<std::optional<QVariant>> StackRouter::push(PageRouteInfo route) {
    std::unique_ptr<Entry> entry = co_await prepare(route);
    if (!entry)
        co_return std::nullopt;
    // Kept before the move, because the entry may already be gone by the time the result is
    // needed.
    const std::shared_ptr<PopCompleter> completer = entry->completer;
    add(std::move(entry), true);
    // A completer that has already fired will not emit again, so awaiting it would never resume.
    if (completer->isDone())
        co_return std::nullopt;
    const std::optional<QVariant> result = co_await qCoro(completer.get(), &PopCompleter::done);
    co_return result;
}

QCoro::Task<> StackRouter::replace(PageRouteInfo route) {
    // Preparing first leaves the stack untouched when a guard refuses or a build throws.
    std::unique_ptr<Entry> entry = co_await prepare(route);
    if (!entry)
        co_return;
    if (!_stack.empty())
        dispose(takeTop(), false, std::nullopt);
    add(std::move(entry), true);
}

QCoro::Task<> StackRouter::replaceAll(std::vector<PageRouteInfo> routes) {
    std::vector<std::unique_ptr<Entry>> built;
    // Every entry is built before any old entry is removed. A refusal drops the ones already built
    // and keeps the old stack.
    for (const PageRouteInfo& route : routes) {
        std::unique_ptr<Entry> entry = co_await prepare(route);
        if (!entry)
            co_return;
        built.push_back(std::move(entry));
    }
    while (!_stack.empty())
        dispose(takeTop(), false, std::nullopt);
    for (std::size_t i = 0; i < built.size(); ++i)
        add(std::move(built[i]), i + 1 == built.size());
}

bool StackRouter::pop(const QVariant& result) {
    // The deepest nested stack holding more than one page is popped first. A level's bottom page
    // is never popped here.
    if (StackRouter* child = activeChild(); child != nullptr && child->_stack.size() > 1)
        return child->pop(result);
    if (_stack.size() > 1) {
        dispose(takeTop(), true, result);
        // The stack still holds at least one entry, since there were more than one before the pop.
        if (auto* aware = dynamic_cast<RouteAware*>(_stack.back()->page.data()))
            aware->didPopNext();
        notifyChanged();
        return true;
    }
    return false;
}

void StackRouter::popUntilRouteWithName(const QString& name) {
    // From the top down, layers like pages: the first page of that name, or the first page whose
    // nested stack holds it; then on inside that stack. Nothing happens when no page has the name.
    for (std::size_t i = _stack.size(); i-- > 0;) {
        Entry& entry = *_stack[i];
        const bool here = entry.def->name == name;
        StackRouter* child = here ? nullptr : entry.child.get();
        // An entry matches when it has the name itself or when its nested stack holds the name.
        // Only the first match from the top is used.
        if (!here && (child == nullptr || !child->holdsRoute(name)))
            continue;
        // The entry at i remains in place, because only entries above it are disposed.
        const bool popped = popAbove(i, false);
        const quint64 toldBefore = root()._changesTold;
        if (child != nullptr)
            child->popUntilRouteWithName(name);
        if (popped) {
            if (auto* aware = dynamic_cast<RouteAware*>(entry.page.data()))
                aware->didPopNext();
            // Told once for both levels.
            if (root()._changesTold == toldBefore)
                notifyChanged();
        }
        return;
    }
}

QCoro::Task<> StackRouter::navigate(QString path) {
    // Matching throws before anything changes.
    std::vector<PageRouteInfo> chain = match(path);
    // A relative path is matched against this level's table and applied here.
    StackRouter* target = path.startsWith(QLatin1Char('/')) ? &root() : this;
    co_await target->navigateInfos(std::move(chain));
}

std::shared_ptr<PopCompleter> StackRouter::underWay(const PageRouteInfo& route) const {
    for (const UnderWay& coming : _underWay)
        if (coming.name == route.name && coming.pathParams == route.rawPathParams)
            return coming.done;
    return nullptr;
}

QCoro::Task<> StackRouter::navigateInfos(std::vector<PageRouteInfo> chain) {
    // Only the last element of a level matters; nested levels travel in `children`.
    const PageRouteInfo info = chain.back();
    const QPointer<StackRouter> alive(this);
    for (;;) {
        // Searches from the top, so the uppermost entry with equal name and raw parameters is the
        // one reused.
        for (std::size_t i = _stack.size(); i-- > 0;) {
            if (_stack[i]->def->name != info.name || _stack[i]->route.rawPathParams != info.rawPathParams)
                continue;
            // Already on the stack: bring it to the top and go on inside it. What stood above it goes
            // first, untold: the whole move is told once, by the level that changes last.
            const quint64 id = _stack[i]->id;
            if (popAbove(i, true))
                if (auto* aware = dynamic_cast<RouteAware*>(_stack[i]->page.data()))
                    aware->didPopNext();
            const quint64 toldBefore = root()._changesTold;
            if (!info.children.empty() && _stack[i]->child)
                co_await _stack[i]->child->navigateInfos(info.children);
            // The stack may have changed meanwhile.
            if (i >= _stack.size() || _stack[i]->id != id)
                co_return;
            Entry& entry = *_stack[i];
            // A new query is new arguments for the page. A path carries no arguments object, so from
            // now on the page's values come from the path.
            const bool newArguments = !info.query.isEmpty() && info.query != entry.route.query;
            if (newArguments) {
                entry.route.query = info.query;
                entry.route.args = info.args;
                if (auto* aware = dynamic_cast<RouteAware*>(entry.page.data()))
                    aware->didChangeArguments(dataFor(entry));
            }
            // A change is reported when arguments changed, or when no deeper level reported one.
            if (newArguments || root()._changesTold == toldBefore)
                notifyChanged();
            co_return;
        }
        // The same page on its way (the first navigation of the start, waiting on its guard): this
        // navigation goes on from it once it is in.
        const std::shared_ptr<PopCompleter> coming = underWay(info);
        if (!coming)
            break;
        // After it completes, the search runs again. It finds the page if it arrived, and
        // otherwise builds anew once nothing of that name is under way.
        co_await qCoro(coming.get(), &PopCompleter::done);
        if (!alive)
            co_return;
    }
    const auto done = std::make_shared<PopCompleter>();
    _underWay.push_back(UnderWay{info.name, info.rawPathParams, done});
    // Told after the page is in, or when it stops on the way (a guard, a failed build).
    const auto told = qScopeGuard([this, alive, done] {
        // When the router is gone, its list is left alone, but waiters are still woken and check
        // their own router.
        if (alive)
            std::erase_if(_underWay, [&done](const UnderWay& coming) { return coming.done == done; });
        done->complete(std::nullopt);
    });
    std::unique_ptr<Entry> entry = co_await prepare(info);
    if (!entry || !alive)
        co_return;
    // The scope guard fires after this, so waiters find the page already on the stack.
    add(std::move(entry), true);
}

void StackRouter::attachView(RouterView* view) {
    _view = view;
}

namespace {
const RouteDef& dialogDef() {
    // One shared definition for every dialog. It is in no route table, so find and match never
    // reach it.
    static const RouteDef def{
        .name = QStringLiteral("DialogRoute"), .path = QStringLiteral("dialog"), .type = RouteType::Dialog};
    return def;
}
}  // namespace

QCoro::Task<std::optional<QVariant>> StackRouter::pushDialog(QWidget* dialog) {
    // Dialogs always go onto the root stack, whichever router was asked. There are no guards, no
    // builder and no nested router.
    StackRouter& target = root();
    auto entry = std::make_unique<Entry>();
    entry->id = target._nextId++;
    entry->def = &dialogDef();
    entry->route = PageRouteInfo(dialogDef().name);
    entry->page = dialog;
    entry->completer = std::make_shared<PopCompleter>();
    const std::shared_ptr<PopCompleter> completer = entry->completer;
    target.add(std::move(entry), true);
    const std::optional<QVariant> result = co_await qCoro(completer.get(), &PopCompleter::done);
    co_return result;
}

bool StackRouter::popPage(QWidget* page, const QVariant& result) {
    for (std::size_t i = 0; i < _stack.size(); ++i) {
        if (_stack[i]->page != page)
            continue;
        // Pages above are removed before the check below, so they are gone even when the call then
        // returns false.
        while (_stack.size() > i + 1)
            dispose(takeTop(), false, std::nullopt);
        // The root's only page is kept unless it is a dialog. A nested router may be emptied.
        if (_stack.size() == 1 && _parent == nullptr && _stack[0]->def->type != RouteType::Dialog)
            return false;
        dispose(takeTop(), true, result);
        if (!_stack.empty())
            if (auto* aware = dynamic_cast<RouteAware*>(_stack.back()->page.data()))
                aware->didPopNext();
        notifyChanged();
        return true;
    }
    // Only the top entry's nested stack is searched further.
    if (StackRouter* child = activeChild())
        return child->popPage(page, result);
    return false;
}

std::function<void()> popOf(StackRouter* router) {
    // The call goes through pop, so a nested stack of the router's top page that has more than one
    // page is popped first.
    return [target = QPointer<StackRouter>(router)] {
        if (target)
            target->pop();
    };
}

}  // namespace kestrova
