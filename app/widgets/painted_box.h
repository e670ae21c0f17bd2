#pragma once

#include <QWidget>

#include <functional>

class QPainter;

namespace kestrova {

// A widget that only paints: a box, an outline, a fill behind the children a page lays in it.
// `paint` draws it over its whole box on a fresh painter (render hints are its own to set) each
// time it is drawn; the widget holds no state of its own.
class PaintedBox : public QWidget {
public:
    using Paint = std::function<void(QPainter& painter, const QRectF& box)>;
    explicit PaintedBox(Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint _paint;
};

}  // namespace kestrova
