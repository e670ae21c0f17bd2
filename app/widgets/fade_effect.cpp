/*
 * Builds an opacity effect that starts disabled at opacity 1 and turns itself on or off at each
 * opacity change, so it is on only below 1.
 */
#include "widgets/fade_effect.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace kestrova {

QGraphicsOpacityEffect* fadeEffect(QWidget* widget) {
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(1.0);
    widget->setGraphicsEffect(effect);
    effect->setEnabled(false);
    QObject::connect(effect, &QGraphicsOpacityEffect::opacityChanged, effect,
                     [effect](qreal opacity) { effect->setEnabled(opacity < 1.0); });
    return effect;
}

}  // namespace kestrova
