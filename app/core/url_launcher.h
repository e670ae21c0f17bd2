#pragma once

#include <QUrl>

#include <functional>

namespace kestrova {

// Opens links in the system browser. Only absolute http and https links with a host are opened;
// anything else is refused without asking the system.
namespace url_launcher {
bool isOpenable(const QUrl& url);
// True when the link was handed to the browser.
bool launch(const QUrl& url);
// Tests replace the system browser; an empty handler restores it.
void setHandler(std::function<bool(const QUrl&)> handler);
}  // namespace url_launcher

}  // namespace kestrova
