#pragma once

class QGraphicsOpacityEffect;
class QWidget;

namespace kestrova {

// An opacity effect set on `widget`, at full opacity to begin with, that is on only while the
// opacity is below 1: at full opacity it would draw the widget unchanged through a picture of its
// own, at a cost on every repaint over it (a glow, a banner's frame).
QGraphicsOpacityEffect* fadeEffect(QWidget* widget);

}  // namespace kestrova
