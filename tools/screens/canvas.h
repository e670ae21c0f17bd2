#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"

#include <QPainter>
#include <QWidget>

#include <functional>

namespace kestrova::screens {

// A dark page that paints whatever it is given under its child widgets.
class Canvas : public QWidget {
public:
    explicit Canvas(std::function<void(QPainter&)> paint = {}) : _paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette::background);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (_paint)
            _paint(painter);
    }

private:
    std::function<void(QPainter&)> _paint;
};

// A label on a picture, naming what is shown.
inline void caption(QPainter& painter, const QPointF& at, const QString& text, QColor color = palette::mutedIcon,
                    int size = 13) {
    painter.save();
    painter.setFont(appFont(font_families::proximaNova, size, 600));
    painter.setPen(color);
    painter.drawText(at, text);
    painter.restore();
}

}  // namespace kestrova::screens
