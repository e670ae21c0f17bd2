#pragma once

#include <functional>

class QWidget;

namespace kestrova {

class RiveAssetCache;
class ToastItem;
struct Challenge;

// "VOCÊ FOI DESAFIADO!": the game, the challenger's name and hero, "Recusar" and "Aceitar". The
// toast answers once: "Aceitar" calls `accept`; "Recusar", the close control, the automatic close
// and a swipe call `decline`. Shown in `view`'s window.
ToastItem* showChallengeToast(QWidget* view, RiveAssetCache& heroes, const Challenge& challenge,
                              std::function<void()> accept, std::function<void()> decline);

}  // namespace kestrova
