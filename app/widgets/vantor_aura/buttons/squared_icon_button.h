#pragma once

#include "widgets/vantor_aura/buttons/button_base.h"

namespace kestrova {

// A framed icon: the bevelled frame filled light with a dark icon, turning dark with a light
// icon and a heavier outline on hover.
class VantorAuraSquaredIconButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        ButtonIcon icon;  // required
        std::optional<QColor> hoverColor;
        std::optional<QColor> color;
        std::function<void()> onPressed;
    };

    explicit VantorAuraSquaredIconButton(Params params, QWidget* parent = nullptr);

    void setParams(Params params);
    QColor color() const;
    QColor hoverColor() const;
    ResolvedButtonLook look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params _params;
};

}  // namespace kestrova
