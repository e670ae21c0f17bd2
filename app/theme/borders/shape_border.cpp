#include "theme/borders/shape_border.h"

#include "theme/colors.h"

#include <QCache>
#include <QDataStream>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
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

// Widths of three box blurs whose succession matches a normal blur of `sigma`.
std::array<int, 3> boxWidths(qreal sigma) {
    constexpr int n = 3;
    int lower = int(std::floor(std::sqrt(12 * sigma * sigma / n + 1)));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const int lowerCount =
        int(std::lround((12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4)));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[size_t(i)] = i < lowerCount ? lower : upper;
    return widths;
}

// One box blur along a line of `length` values with a running sum; outside the image is
// transparent.
void boxBlur(const float* from, float* to, int length, int radius) {
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    for (int i = 0; i <= radius && i < length; ++i)
        sum += from[i];
    for (int i = 0; i < length; ++i) {
        to[i] = sum * scale;
        const int entering = i + radius + 1;
        const int leaving = i - radius;
        if (entering < length)
            sum += from[entering];
        if (leaving >= 0)
            sum -= from[leaving];
    }
}

// A normal kernel applied along a line; outside the image is transparent.
void kernelBlur(const float* from, float* to, int length, const std::vector<float>& kernel, float total) {
    const int radius = int(kernel.size() / 2);
    for (int i = 0; i < length; ++i) {
        float sum = 0;
        for (int k = qMax(-radius, -i); k <= radius && i + k < length; ++k)
            sum += kernel[size_t(k + radius)] / total * from[i + k];
        to[i] = sum;
    }
}

// Runs `blur` over every row (or column) of one channel in place, through room for two lines only.
template <typename Blur>
void blurLines(std::vector<float>& values, int w, int h, bool rows, const Blur& blur) {
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    std::vector<float> line(size_t(length), 0.0f);
    std::vector<float> blurred(line.size());
    for (int l = 0; l < lines; ++l) {
        if (rows) {
            // A row lies in one piece: blurred straight from where it is.
            float* row = &values[size_t(l) * w];
            blur(row, blurred.data(), length);
            std::copy(blurred.begin(), blurred.end(), row);
            continue;
        }
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = values[size_t(i) * w + l];
        blur(line.data(), blurred.data(), length);
        for (int i = 0; i < length; ++i)
            values[size_t(i) * w + l] = blurred[size_t(i)];
    }
}

}  // namespace

void blurImage(QImage& image, qreal sigma) {
    const int w = image.width();
    const int h = image.height();
    const auto clamp = [](float v) { return quint32(qBound(0, int(std::lround(v)), 255)); };
    // A channel at a time, each written back as the byte it ends as: room for a quarter of the
    // floats of all four at once (a wide shadow would otherwise take megabytes for a moment).
    std::vector<float> values(size_t(w) * h);
    for (const int shift : {24, 16, 8, 0}) {
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                values[size_t(y) * w + x] = float((line[x] >> shift) & 0xff);
        }
        if (sigma < 2) {
            const int radius = qMax(1, int(std::ceil(sigma * 3)));
            std::vector<float> kernel(size_t(2 * radius + 1));
            float total = 0;
            for (int i = -radius; i <= radius; ++i)
                total += kernel[size_t(i + radius)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
            const auto blur = [&](const float* from, float* to, int length) { kernelBlur(from, to, length, kernel, total); };
            blurLines(values, w, h, true, blur);
            blurLines(values, w, h, false, blur);
        } else {
            for (const int width : boxWidths(sigma)) {
                const int radius = (width - 1) / 2;
                const auto blur = [radius](const float* from, float* to, int length) { boxBlur(from, to, length, radius); };
                blurLines(values, w, h, true, blur);
                blurLines(values, w, h, false, blur);
            }
        }
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = (line[x] & ~(0xffu << shift)) | (clamp(values[size_t(y) * w + x]) << shift);
        }
    }
    // Premultiplied: no colour above its alpha.
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int alpha = qAlpha(line[x]);
            line[x] = qRgba(qMin(qRed(line[x]), alpha), qMin(qGreen(line[x]), alpha), qMin(qBlue(line[x]), alpha), alpha);
        }
    }
}

namespace {

// Blurred strokes by everything their pixels depend on: the path, the pen, the blur and the
// pixel ratio. Widgets paint in their own coordinates, so the same glow repainted gives the same
// key wherever the widget stands. Bounded by the bytes of the pictures kept.
QCache<QByteArray, QImage>& blurredStrokes() {
    static QCache<QByteArray, QImage> cache(8 * 1024 * 1024);
    return cache;
}

quint64 strokeBlursMade = 0;

}  // namespace

quint64 strokeBlurCount() {
    return strokeBlursMade;
}

void strokeBlurred(QPainter& painter, const QPainterPath& path, const QPen& pen, qreal sigma, bool keep) {
    if (pen.style() == Qt::NoPen || path.isEmpty())
        return;
    const qreal margin = pen.widthF() / 2 + sigma * 3 + 2;
    const QRectF area = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const qreal scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    QByteArray key;
    {
        QDataStream stream(&key, QIODevice::WriteOnly);
        stream << path << pen << sigma << scale;
    }
    if (const QImage* kept = blurredStrokes().object(key)) {
        painter.drawImage(area, *kept);
        return;
    }
    const QSize pixels(qMax(1, int(std::ceil(area.width() * scale))), qMax(1, int(std::ceil(area.height() * scale))));
    auto* layer = new QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    layer->fill(Qt::transparent);
    {
        QPainter p(layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-area.topLeft());
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    if (sigma > 0)
        blurImage(*layer, sigma * scale);
    ++strokeBlursMade;
    painter.drawImage(area, *layer);
    if (keep)
        blurredStrokes().insert(key, layer, layer->sizeInBytes());
    else
        delete layer;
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
