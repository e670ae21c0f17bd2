#pragma once

#include <QString>

#include <functional>

namespace kestrova {

class DefaultAlertDialog;

// The warning before "matchmake": "ATENÇÃO!" with the chosen game's rule, or "REINICIE O SEU
// CS2" when the Counter-Strike 2 set-up changed. "ENTENDI" and the close mark call `close`; the
// game warning also closes from outside, the restart warning only by its controls.
DefaultAlertDialog* gameWarningDialog(bool restart, const QString& game, std::function<void()> close);

}  // namespace kestrova
