#pragma once

#include "widgets/animated_value.h"
#include "widgets/vantor_aura/buttons/button_base.h"

#include <QPointer>

namespace kestrova {

class NavTooltip;

// A navigation tab of the header: an icon that grows and turns to its filled form on hover, a
// tooltip with its name, and a diamond marker under it while hovered or selected. The widget
// keeps room under the icon for the marker.
class VantorAuraNavIconButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onPressed;
        QString tooltip;  // required
        bool isSelected = false;
        ButtonIcon selectedIcon;  // required
        ButtonIcon icon;          // required
    };

    explicit VantorAuraNavIconButton(Params params, QWidget* parent = nullptr);
    ~VantorAuraNavIconButton() override;

    void setParams(Params params);
    const Params& params() const { return _params; }

    qreal iconSize() const { return isHovered() ? kHoverIconSize : kIconSize; }
    // The icon shown at rest or on hover; the selected icon always wins while selected.
    const ButtonIcon& _icon() const { return isHovered() ? _params.selectedIcon : _params.icon; }
    bool showsMarker() const { return isHovered() || _params.isSelected; }
    // 0 shows `icon`, 1 `selectedIcon`.
    const AnimatedValue& crossFade() const { return *_crossFade; }
    void finishAnimations() { _crossFade->finish(); }
    // The tooltip while it shows, else null.
    QWidget* tooltipWidget() const;
    // The square of the icon button itself, above the marker.
    QRectF buttonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kIconSize = 30;
    static constexpr qreal kHoverIconSize = 42;
    static constexpr qreal kPadding = 8;
    static constexpr qreal kMarkerSize = 8;
    static constexpr qreal kMarkerDrop = 6;

protected:
    void onHover(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void hideEvent(QHideEvent* event) override;

private:
    void _showTooltip(bool show);

    Params _params;
    AnimatedValue* _crossFade;
    QPointer<NavTooltip> _tooltip;
};

}  // namespace kestrova
