#include "widgets/vantor_aura/buttons/main_button.h"

#include "theme/colors.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

namespace kestrova {

VantorAuraElevatedButton* mainButton(const QString& label, QSize size, std::function<void()> onPressed,
                                     std::optional<ButtonIcon> icon, QWidget* parent) {
    VantorAuraElevatedButton::Params params;
    params.onPressed = std::move(onPressed);
    params.color = palette::accentGreen;
    params.contrastColor = palette::onAccent;
    params.icon = std::move(icon);
    params.size = size;
    params.child = label;
    return new VantorAuraElevatedButton(std::move(params), parent);
}

}  // namespace kestrova
