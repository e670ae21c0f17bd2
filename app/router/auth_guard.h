#pragma once

#include "router/route.h"

namespace kestrova {

// Lets a navigation through only with a stored account and token that the back end still
// accepts; otherwise stops the real-time link and puts the sign-in page in place of the top page.
class AuthGuard : public RouteGuard {
public:
    QCoro::Task<bool> canNavigate(StackRouter& router) override;
};

}  // namespace kestrova
