/*
 * Draws the shared pieces of the converter pages. StageIcon paints an SVG in its own colours or
 * tinted one colour, by rendering into an offscreen image and then filling over the drawn pixels.
 * ConverterPanel and ConverterCard only fill a shape, and OutlinedButton draws its label inside a
 * one-pixel rounded outline. addStageMarks builds the two step rows into a caller's column and
 * returns their icons in order, so a page can colour them later with setColor.
 */
#include "ui/wallet/converter_parts.h"

#include "ui/wallet/wallet_style.h"
#include "widgets/text_label.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kestrova {

namespace style = wallet_style;

StageIcon::StageIcon(const QString& path, QWidget* parent)
    : QWidget(parent), _renderer(path), _color(style::stageIdle) {
    setFixedSize(style::kStageIcon, style::kStageIcon);
}

void StageIcon::setColor(const QColor& color) {
    _color = color;
    update();
}

void StageIcon::paintEvent(QPaintEvent*) {
    // An invalid colour, such as a default QColor, skips the tint and renders the SVG as drawn.
    if (!_color.isValid()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        _renderer.render(&painter, QRectF(rect()));
        return;
    }
    // The image is sized in device pixels so the tint stays sharp: at a ratio of 2 it has twice
    // the widget's width and height.
    QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHint(QPainter::Antialiasing);
        _renderer.render(&shape, QRectF(rect()));
        // SourceIn keeps the alpha the SVG left in each pixel and replaces only its colour, so
        // antialiased edges stay soft in the new colour.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(rect(), _color);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void ConverterPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = style::kConverterPanelRadius;
    const QRectF box(rect());
    QPainterPath path;
    path.moveTo(box.right(), box.top());
    path.lineTo(box.left() + r, box.top());
    // Each arc sweeps 90 degrees counter-clockwise inside a 2r square, so only the two left
    // corners are rounded and the right side is straight lines.
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 90, 90);
    path.lineTo(box.left(), box.bottom() - r);
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 180, 90);
    path.lineTo(box.right(), box.bottom());
    path.closeSubpath();
    painter.fillPath(path, style::converterPanel);
}

void ConverterCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::card);
    painter.drawRoundedRect(QRectF(rect()), style::kCardRadius, style::kCardRadius);
}

OutlinedButton::OutlinedButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFont(style::outlinedLabel().font());
    setCursor(Qt::PointingHandCursor);
}

QSize OutlinedButton::sizeHint() const {
    return style::kConverterButton;
}

void OutlinedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style::outline, 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1-pixel pen falls inside the widget instead of being half
    // clipped at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), style::kOutlineRadius,
                            style::kOutlineRadius);
    painter.setPen(style::outlinedLabel().resolvedColor(palette().color(QPalette::WindowText)));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Each call adds one row per step, icon then label, and each icon starts in the stageIdle colour
// that StageIcon's constructor sets.
QList<StageIcon*> addStageMarks(QBoxLayout* column) {
    QList<StageIcon*> marks;
    const auto stage = [&](const QString& icon, const QString& text) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* mark = new StageIcon(icon);
        marks.append(mark);
        line->addWidget(mark);
        line->addWidget(textLabel(text, style::stage()));
        line->addStretch(1);
        column->addLayout(line);
    };
    stage(QStringLiteral(":/assets/images/icons/icon-stage-continue.svg"), QStringLiteral("Detalhes da conversão"));
    stage(QStringLiteral(":/assets/images/icons/icon-stage-end.svg"), QStringLiteral("Revisão"));
    return marks;
}

}  // namespace kestrova
