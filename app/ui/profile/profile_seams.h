#pragma once

#include "models/api/account.h"

#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>

namespace kestrova {

class AppServices;

// What the profile reaches outside its own area, each through one call, so that tests put doubles
// in their place. An empty call: its button does nothing.
struct ProfileSeams {
    // The identity-verification dialog over `page` for `account`, with its title and text; true once
    // the identity is approved.
    std::function<QCoro::Task<bool>(QWidget* page, Account account, QString title, QString text)> verifyIdentity;
    // Starts linking or removing the social account `network` ("discord", "twitch", "x"); the flow
    // reloads the page's account (ProfileScreen::fetchAccount) once it has changed it.
    std::function<QCoro::Task<>(QWidget* page, QString network)> linkSocial;
    std::function<QCoro::Task<>(QWidget* page, QString network)> unlinkSocial;
};

// The parts as the app has them.
ProfileSeams appProfileSeams(AppServices& services);

}  // namespace kestrova
