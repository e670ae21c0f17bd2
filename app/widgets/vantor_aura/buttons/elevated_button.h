#pragma once

#include "widgets/animated_value.h"
#include "widgets/vantor_aura/buttons/button_base.h"

namespace kestrova {

// The main action button of forms and dialogs: the octagon filled with `color`, outlined on
// hover, its label in Teko. With an icon, label and icon slide past each other on hover.
class VantorAuraElevatedButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onPressed;
        std::optional<ButtonStyle> style;  // replaces the whole built style
        std::optional<ButtonIcon> icon;
        std::optional<qreal> iconTop;
        qreal iconHoverLeft = 120;
        qreal iconLeft = 16;
        QColor color;          // required
        QColor contrastColor;  // required
        qreal fontSize = 20;
        QMargins padding = QMargins(16, 8, 16, 8);
        std::optional<QSize> size;
        std::optional<QSize> maximumSize;  // none: the theme's cap
        QString child;                     // the label
    };

    explicit VantorAuraElevatedButton(Params params, QWidget* parent = nullptr);

    // New parameters, as a rebuild gives them; the hover flag stays.
    void setParams(Params params);
    const Params& params() const { return _params; }

    // The style the button is drawn with (the given one, or the one built from the parameters).
    ButtonStyle buttonStyle() const;
    ResolvedButtonLook look() const { return resolveButtonLook(buttonStyle(), states()); }

    const AnimatedValue& childLeft() const { return *_childLeft; }
    const AnimatedValue& iconLeftValue() const { return *_iconLeft; }
    // Where the icon is drawn (empty without one).
    QRectF iconRect() const;
    void finishAnimations();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void onHover(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Params _params;
    AnimatedValue* _childLeft;
    AnimatedValue* _iconLeft;
};

}  // namespace kestrova
