#pragma once

#include "widgets/animated_value.h"
#include "widgets/vantor_aura/buttons/button_base.h"

#include <memory>

namespace kestrova {

// The large call to action (accept a match, buy the pass): the battle-button outline in accent
// green, growing to 1.2 on hover; a text label slides up and out while an enlarged copy slides
// in. The widget keeps room around the button for the grown size and the shadow.
class VantorAuraAltElevatedButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onPressed;
        QSize size;                          // required: the button's minimum and maximum size
        QString text;                        // the usual child: a text
        std::optional<TextStyle> textStyle;  // the text's own style
        std::shared_ptr<QWidget> child;      // any other child, shown unchanged (painted, not interactive)
    };

    explicit VantorAuraAltElevatedButton(Params params, QWidget* parent = nullptr);

    void setParams(Params params);
    const Params& params() const { return _params; }
    bool hasTextChild() const { return !_params.child; }

    ResolvedButtonLook look() const;
    // Where the button itself lies inside the widget (unscaled).
    QRectF buttonRect() const;

    const AnimatedValue& scale() const { return *_scale; }
    const AnimatedValue& labelTop() const { return *_labelTop; }
    const AnimatedValue& labelOpacity() const { return *_labelOpacity; }
    const AnimatedValue& copyTop() const { return *_copyTop; }
    const AnimatedValue& copyOpacity() const { return *_copyOpacity; }
    void finishAnimations();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kHoverScale = 1.2;
    static constexpr qreal kTextBoxHeight = 40;

protected:
    void onHover(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Params _params;
    AnimatedValue* _scale;
    AnimatedValue* _labelTop;
    AnimatedValue* _labelOpacity;
    AnimatedValue* _copyTop;
    AnimatedValue* _copyOpacity;
};

}  // namespace kestrova
