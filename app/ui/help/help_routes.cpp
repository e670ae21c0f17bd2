// The pages of the help area: the FAQ, the legal texts and the inbox.
#include "app_router.h"
#include "ui/help/document_screens.h"
#include "ui/help/faq_screen.h"
#include "ui/help/inbox_screen.h"

namespace kestrova {

void addHelpPages(PageBuilders& pages) {
    // A question chosen in the route's arguments is not honoured: the FAQ opens on its first.
    pages.add(FaqRoute::kName, [](const RouteData& data) { return new FaqScreen(*data.services); });
    pages.add(UseTermsRoute::kName, [](const RouteData& data) { return new UseTermsScreen(*data.services); });
    pages.add(PrivacyPolicyRoute::kName, [](const RouteData& data) { return new PrivacyPolicyScreen(*data.services); });
    pages.add(InboxRoute::kName, [](const RouteData& data) { return new InboxScreen(*data.services, data.router); });
}

}  // namespace kestrova
