/*
 * A fixed-size square button that draws an SVG over its whole area, faded under the mouse, and
 * runs its callback on a click.
 */
#include "widgets/svg_button.h"

#include "core/error_sink.h"

#include <QPainter>

namespace kestrova {

SvgButton::SvgButton(const QString& path, int size, std::function<void()> onPressed, QWidget* parent)
    : QAbstractButton(parent), _renderer(path), _onPressed(std::move(onPressed)) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(size, size);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onPressed)
            guarded(QStringLiteral("icon link"), _onPressed);
    });
}

void SvgButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The painter's opacity fades the whole drawing while hovered.
    if (underMouse())
        painter.setOpacity(0.8);
    _picture.paint(*this, painter, [this](QPainter& into) {
        into.setRenderHint(QPainter::Antialiasing);
        // The SVG is stretched over the full rect; its proportions are not kept.
        _renderer.render(&into, QRectF(rect()));
    });
}

}  // namespace kestrova
