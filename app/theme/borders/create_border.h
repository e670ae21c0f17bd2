#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace kestrova {

// A closed path through `points` (canvas coordinates, in outline order) whose corners are arcs of
// `radius`: convex corners of a clockwise outline are rounded, reflex ones bent the other way.
// With radius 0 the path is the polygon itself. Any input gives a path.
QPainterPath createBorderPath(const QList<QPointF>& points, qreal radius);

// Adds to `path` a circular arc of `radius` from the current point to `end`, the smaller
// (or larger) of the two, clockwise or counter-clockwise as seen on screen. A radius too small to
// reach is grown until it does; radius 0 or a zero-length arc adds a straight line.
void arcToPoint(QPainterPath& path, const QPointF& end, qreal radius, bool clockwise, bool largeArc = false);

}  // namespace kestrova
