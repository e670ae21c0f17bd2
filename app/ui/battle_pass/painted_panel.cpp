#include "ui/battle_pass/painted_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestrova {

PaintedPanel::PaintedPanel(Paint paint, QWidget* parent) : QWidget(parent), _paint(std::move(paint)) {}

void PaintedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    _paint(painter, QRectF(rect()));
}

void PaintedPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace kestrova
