// Router paths and outside links: a "kestrova://" link (from the system or a second instance) as
// the router reads it: the path it stands for, whether it may be opened from outside, and the route
// objects it matches.
//
// Input: the link's text; without the scheme it is taken as a path.

#include "fuzz_support.h"

#include "app_router.h"
#include "core/router/route.h"
#include "services/protocol_link.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AppRouter* const router = new AppRouter;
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
