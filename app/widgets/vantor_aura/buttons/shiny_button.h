#pragma once

#include "widgets/vantor_aura/buttons/button_base.h"

namespace kestrova {

// An icon with a round glow behind it that appears on hover and tightens when pressed.
class VantorAuraShiningIconButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        qreal iconSize = 24;  // required
        ButtonIcon icon;      // required
        std::optional<QColor> color;
        std::function<void()> onPressed;
        QColor glowColor;  // required
    };

    explicit VantorAuraShiningIconButton(Params params, QWidget* parent = nullptr);

    void setParams(Params params);
    qreal glowSize() const { return 2 * _params.iconSize; }
    ResolvedButtonLook look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params _params;
};

}  // namespace kestrova
