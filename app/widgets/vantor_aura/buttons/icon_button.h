#pragma once

#include "widgets/vantor_aura/buttons/button_base.h"

namespace kestrova {

// A plain white icon; `disabledColor` (or a faint black) without a callback.
class VantorAuraIconButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        ButtonIcon icon;  // required
        std::optional<QColor> disabledColor;
        std::function<void()> onPressed;
    };

    explicit VantorAuraIconButton(Params params, QWidget* parent = nullptr);

    void setParams(Params params);
    QColor iconColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kPadding = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params _params;
};

}  // namespace kestrova
