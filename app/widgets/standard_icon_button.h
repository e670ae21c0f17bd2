#pragma once

#include "theme/standard_icons.h"

#include <QAbstractButton>

#include <functional>

namespace kestrova {

// A plain icon button: a 24 px line glyph in a 48 x 48 box, the clicking hand over it; without a
// callback it is disabled and its glyph turns a faint black (38 %). Whatever the callback throws is
// reported, never passed on.
class StandardIconButton : public QAbstractButton {
    Q_OBJECT
public:
    StandardIconButton(StandardIcon icon, const QColor& color, std::function<void()> onPressed,
                       QWidget* parent = nullptr);

    QColor iconColor() const;
    static constexpr int kSize = 48;
    static constexpr qreal kIconSize = 24;

    QSize sizeHint() const override { return QSize(kSize, kSize); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StandardIcon _icon;
    QColor _color;
    std::function<void()> _onPressed;
};

}  // namespace kestrova
