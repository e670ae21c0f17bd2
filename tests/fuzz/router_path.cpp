// Router paths and outside links: a "kestrova://" link (from the system or a second instance) as
// the router reads it: the path it stands for, whether it may be opened from outside, and the route
// objects it matches.
//
// Input: the link's text; without the scheme it is taken as a path.

#include "fuzz_support.h"

#include "app_router.h"
#include "app_services.h"
#include "router/route.h"
#include "services/protocol_link.h"

#include <QDir>

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The router lives in a window's services; these are never started, only their route table is read.
    static AppServices* const services = [] {
        AppServices::Options options;
        options.preferencesFile = QDir::temp().filePath(QStringLiteral("kestrova-fuzz/preferences.json"));
        return new AppServices(std::move(options));
    }();
    AppRouter* const router = &services->router;
    const QString text = fuzz::textOf(data, size);
    const QString path = linkPathFromUrl(text).value_or(text);
    const AppRouter::OutsidePath verdict = router->checkOutsidePath(path);
    try {
        const std::vector<PageRouteInfo> chain =
            router->match(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
        if (chain.empty())
            fuzz::fail("a path matched no route objects and did not fail", path);
    } catch (const NavigationError&) {
        if (verdict != AppRouter::OutsidePath::Reject)
            fuzz::fail("a path that matches no route may be opened from outside", path);
    }
    return 0;
}
