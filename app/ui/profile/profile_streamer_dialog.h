#pragma once

#include <functional>

class QWidget;

namespace kestrova {

// "ATENÇÃO!": the personal data will show. `proceed` runs on "CONTINUAR" (then `close`), `close`
// on "CANCELAR", the close button or a click outside.
QWidget* streamerModeDialog(std::function<void()> proceed, std::function<void()> close);

}  // namespace kestrova
