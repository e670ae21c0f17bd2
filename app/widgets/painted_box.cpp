/*
 * Each paint event hands the stored callback a new painter and the widget's whole rectangle.
 */
#include "widgets/painted_box.h"

#include <QPainter>

namespace kestrova {

PaintedBox::PaintedBox(Paint paint, QWidget* parent) : QWidget(parent), _paint(std::move(paint)) {}

void PaintedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    _paint(painter, QRectF(rect()));
}

}  // namespace kestrova
