#pragma once

#include "widgets/vantor_aura/buttons/button_style.h"

#include <QAbstractButton>
#include <QFont>
#include <QSizeF>

#include <functional>
#include <optional>

namespace kestrova {

// What the VantorAura buttons share: a button without a callback is disabled; hovering is tracked
// by the button itself (a disabled button is never hovered); pressing calls the callback, and
// whatever the callback throws is reported, never passed to the event loop.
class VantorAuraButtonBase : public QAbstractButton {
    Q_OBJECT
public:
    explicit VantorAuraButtonBase(QWidget* parent = nullptr);

    ButtonStates states() const;
    bool isHovered() const { return _hovered && isEnabled(); }
    // Sets the hover flag as pointer entry and exit do.
    void setHovered(bool hovered);

protected:
    void setCallback(std::function<void()> callback);
    // Called when the shown hover state may have changed (pointer entry or exit, enabling).
    virtual void onHover(bool hovered);
    // Fills the shape's outer path with `background`, then lets the shape paint itself.
    static void paintShape(QPainter& painter, const QRectF& rect, const ShapeBorderPtr& shape,
                           const QColor& background);
    virtual void handleClick();
    // The label's advance and the line's height in `font`; measured again only when either changed,
    // since the layouts ask for the size on every change of the page around.
    QSizeF textSize(const QFont& font) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    std::function<void()> _callback;

private:
    bool _hovered = false;
    mutable QFont _measuredFont;
    mutable QString _measuredText;
    mutable std::optional<QSizeF> _measured;
};

}  // namespace kestrova
