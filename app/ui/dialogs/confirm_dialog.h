#pragma once

#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class StackRouter;

// Asks a yes-or-no question in the app's dialog frame, as a layer of `router`: true when the
// user confirms, false when they decline (or the layer goes otherwise).
QCoro::Task<bool> confirmDialog(StackRouter& router, QString title, QString text, QString confirmLabel,
                                QString declineLabel);

}  // namespace kestrova
