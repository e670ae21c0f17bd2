#pragma once

#include "theme/colors.h"

#include <QAbstractButton>
#include <QColor>
#include <QSize>

#include <optional>

namespace kestrova {

// The back or forward arrow of a pager or a strip: the icon font's arrow (or a drawn chevron)
// centred in the button, over a rounded box when the look has one.
class ArrowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Direction { back, forward };

    struct Params {
        Direction direction = Direction::forward;
        QSize size;            // a side of 0 is left to the layout
        qreal glyphSize = 0;   // the arrow's square side; 0 fills the button
        bool chevron = false;  // a drawn chevron, 3 px with round ends, 11 by 24 px
        QColor color = palette::white;
        std::optional<QColor> hoverColor;  // read at each paint, under the pointer
        int disabledAlpha = 255;           // the arrow's alpha while disabled
        std::optional<QColor> box;
        qreal boxRadius = 0;
        bool pointingHand = true;
    };

    explicit ArrowButton(const Params& params, QWidget* parent = nullptr);

    Direction direction() const { return _params.direction; }
    // The arrow's colour as it is drawn now.
    QColor arrowColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params _params;
};

}  // namespace kestrova
