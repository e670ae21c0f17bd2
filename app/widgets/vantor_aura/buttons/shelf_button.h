#pragma once

#include "widgets/vantor_aura/buttons/button_base.h"

namespace kestrova {

// Opens a side panel: the battle-button outline turned upside down, white-edged on the app's dark
// background, with an icon, a label and an arrow that shows whether the panel is open.
class VantorAuraShelfButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onPressed;  // required
        ButtonIcon icon;                  // required
        QString label;                    // required
        std::optional<bool> open;         // when given, the arrow follows it instead of the button's own flag
    };

    explicit VantorAuraShelfButton(Params params, QWidget* parent = nullptr);

    void setParams(Params params);
    bool ownOpen() const { return _open; }
    bool isOpen() const { return _params.open.value_or(_open); }
    ResolvedButtonLook look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void handleClick() override;

private:
    Params _params;
    bool _open = false;
};

}  // namespace kestrova
