#pragma once

#include <QString>

class QWidget;

namespace kestrova {

// Opens `link` in the system browser. When it cannot, the player hears why in a red snack bar on
// the window of `context` (an address that is missing or not a web address, or a browser that
// would not open) and the failure is logged. Gives whether the browser took the link.
bool openLinkOrExplain(QWidget* context, const QString& link);

}  // namespace kestrova
