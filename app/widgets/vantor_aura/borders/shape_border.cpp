#include "widgets/vantor_aura/borders/shape_border.h"

#include "theme/colors.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <vector>

namespace kestrova {

BorderSide BorderSide::scaled(qreal t) const {
    return {color, qMax<qreal>(0, width * t), t <= 0 ? BorderStyle::none : style};
}

BorderSide BorderSide::lerp(const BorderSide& a, const BorderSide& b, qreal t) {
    if (t == 0)
        return a;
    if (t == 1)
        return b;
    const qreal width = a.width + (b.width - a.width) * t;
    if (width < 0)
        return none();
    if (a.style == b.style)
        return {lerpColor(a.color, b.color, t), width, a.style};
    const QColor from = a.style == BorderStyle::solid ? a.color : withAlpha(a.color, 0);
    const QColor to = b.style == BorderStyle::solid ? b.color : withAlpha(b.color, 0);
    return {lerpColor(from, to, t), width, BorderStyle::solid};
}

QPen strokePen(const BorderSide& side, const QBrush* shader) {
    if (side.style == BorderStyle::none)
        return QPen(Qt::NoPen);
    QPen pen(shader != nullptr ? *shader : QBrush(side.color), side.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(4);
    return pen;
}

namespace {

std::vector<float> gaussianKernel(qreal sigma) {
    const int radius = qMax(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[i + radius];
    }
    for (float& k : kernel)
        k /= sum;
    return kernel;
}

// Separable blur of a premultiplied image, in place.
void blurImage(QImage& image, qreal sigma) {
    const std::vector<float> kernel = gaussianKernel(sigma);
    const int radius = int(kernel.size() / 2);
    const int w = image.width();
    const int h = image.height();
    std::vector<float> buffer(size_t(w) * h * 4);
    auto pixel = [&image](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = pass == 0 ? qBound(0, x + k, w - 1) : x;
                    const int sy = pass == 0 ? y : qBound(0, y + k, h - 1);
                    const bool outside = pass == 0 ? (x + k < 0 || x + k >= w) : (y + k < 0 || y + k >= h);
                    if (outside)
                        continue;
                    const QRgb p = pixel(sx, sy);
                    const float weight = kernel[k + radius];
                    acc[0] += weight * qAlpha(p);
                    acc[1] += weight * qRed(p);
                    acc[2] += weight * qGreen(p);
                    acc[3] += weight * qBlue(p);
                }
                float* out = &buffer[(size_t(y) * w + x) * 4];
                std::copy(acc, acc + 4, out);
            }
        }
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const float* in = &buffer[(size_t(y) * w + x) * 4];
                const auto clamp = [](float v) { return qBound(0, int(std::lround(v)), 255); };
                const int a = clamp(in[0]);
                line[x] = qRgba(qMin(clamp(in[1]), a), qMin(clamp(in[2]), a), qMin(clamp(in[3]), a), a);
            }
        }
    }
}

}  // namespace

void strokeBlurred(QPainter& painter, const QPainterPath& path, const QPen& pen, qreal sigma) {
    if (pen.style() == Qt::NoPen || path.isEmpty())
        return;
    const qreal margin = pen.widthF() / 2 + sigma * 3 + 2;
    const QRectF area = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const qreal scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(qMax(1, int(std::ceil(area.width() * scale))), qMax(1, int(std::ceil(area.height() * scale))));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-area.topLeft());
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    if (sigma > 0)
        blurImage(layer, sigma * scale);
    painter.drawImage(area, layer);
}

QMarginsF ShapeBorder::dimensions() const {
    return QMarginsF(_side.width, _side.width, _side.width, _side.width);
}

ShapeBorderPtr ShapeBorder::lerpFrom(const ShapeBorder* a, qreal t) const {
    if (a == nullptr)
        return scale(t);
    return nullptr;
}

ShapeBorderPtr ShapeBorder::lerpTo(const ShapeBorder* b, qreal t) const {
    if (b == nullptr)
        return scale(1 - t);
    return nullptr;
}

ShapeBorderPtr ShapeBorder::lerp(const ShapeBorderPtr& a, const ShapeBorderPtr& b, qreal t) {
    ShapeBorderPtr result;
    if (b)
        result = b->lerpFrom(a.get(), t);
    if (!result && a)
        result = a->lerpTo(b.get(), t);
    if (result)
        return result;
    return t < 0.5 ? a : b;
}

}  // namespace kestrova
