#pragma once

#include "widgets/vantor_aura/buttons/button_style.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kestrova {

class VantorAuraElevatedButton;

// The main action of a form or dialog: the elevated button filled with the accent green, its
// label in the dark colour made for it.
VantorAuraElevatedButton* mainButton(const QString& label, QSize size, std::function<void()> onPressed,
                                     std::optional<ButtonIcon> icon = std::nullopt, QWidget* parent = nullptr);

}  // namespace kestrova
