#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <functional>

namespace kestrova::testing {

// The points a path passes through on purpose: moves, line ends and curve ends, in order.
inline QList<QPointF> pathVertices(const QPainterPath& path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement) {
            points.append(QPointF(path.elementAt(i + 2)));
            i += 2;
        } else {
            points.append(QPointF(e));
        }
    }
    return points;
}

inline bool near(const QPointF& a, const QPointF& b, qreal epsilon = 1e-3) {
    return std::abs(a.x() - b.x()) <= epsilon && std::abs(a.y() - b.y()) <= epsilon;
}

inline bool hasVertex(const QPainterPath& path, const QPointF& point, qreal epsilon = 1e-3) {
    for (const QPointF& v : pathVertices(path))
        if (near(v, point, epsilon))
            return true;
    return false;
}

// Every point of `expected` appears among the path's vertices, in this order.
inline bool passesInOrder(const QPainterPath& path, const QList<QPointF>& expected, qreal epsilon = 1e-3) {
    const QList<QPointF> vertices = pathVertices(path);
    qsizetype at = 0;
    for (const QPointF& point : expected) {
        while (at < vertices.size() && !near(vertices[at], point, epsilon))
            ++at;
        if (at == vertices.size())
            return false;
        ++at;
    }
    return true;
}

// Paints into a transparent image of `size` and gives it back.
inline QImage rendered(QSize size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

inline bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

}  // namespace kestrova::testing
