#pragma once

#include <QString>

namespace kestrova {

// Whether the program fetches `address` from outside: an https address with a host, or http on
// this machine only (the development back end); anything else is never fetched.
bool isFetchableAddress(const QString& address);

}  // namespace kestrova
