/*
 * The constructor wraps the caller's paint function in one that first switches on antialiasing,
 * then hands it to PaintedBox; the press handler only accepts the event.
 */
#include "ui/battle_pass/painted_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestrova {

PaintedPanel::PaintedPanel(Paint paint, QWidget* parent)
    : PaintedBox(
          [paint = std::move(paint)](QPainter& painter, const QRectF& box) {
              painter.setRenderHint(QPainter::Antialiasing);
              paint(painter, box);
          },
          parent) {}

void PaintedPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace kestrova
