#pragma once

#include "router/route.h"

namespace kestrova {

// Lets a navigation through only with a stored account and token that the back end still
// accepts; otherwise puts the sign-in page in place of the top page. Finding no session, it ends
// the session; a session it could not check (no connection, a locked keyring) stays stored and
// only the real-time link stops.
class AuthGuard : public RouteGuard {
public:
    QCoro::Task<bool> canNavigate(StackRouter& router) override;
};

}  // namespace kestrova
