#pragma once

#include <QPixmap>
#include <QRect>
#include <QRegion>

#include <functional>

class QPainter;
class QWidget;

namespace kestrova {

// What a widget draws, kept as a picture of the part of the widget in sight (inside every widget
// above it), so that repainting it because something around it changed is a copy. The drawing
// runs again only when the picture is marked stale, or when the widget's size or the part of it in
// sight has changed.
class KeptPicture {
public:
    using Draw = std::function<void(QPainter& painter)>;

    // Draws `widget` through `draw` (in the widget's coordinates) when the picture is not up to
    // date, then copies the picture onto `painter`. A drawing known to land inside `drawn` (in the
    // widget's coordinates) keeps only that part.
    void paint(const QWidget& widget, QPainter& painter, const Draw& draw, const QRect& drawn = {});
    void markStale() { _stale = true; }
    // Only `part` (in the widget's coordinates) is drawn again, the rest of the picture kept: the
    // drawing must land in `part` the same as it would in a whole drawing.
    void markStale(const QRegion& part) { _staleParts += part; }
    // For a drawing that covers every pixel of its part with opaque colour: the picture is kept
    // without an alpha channel, so copying it is a plain copy of its rows rather than a blend.
    void setOpaque(bool opaque) {
        _stale = _stale || opaque != _opaque;
        _opaque = opaque;
    }
    bool isOpaque() const { return _opaque; }
    // Lets the picture go: a widget that draws nothing keeps nothing.
    void clear();
    // How many times the drawing has run.
    int drawings() const { return _drawings; }
    // The size of the picture kept, empty when none is.
    QSize keptSize() const { return _picture.size(); }

    // The part of `widget` inside every widget above it, in its own coordinates.
    static QRect partInSight(const QWidget& widget);
    // The part of `box` that `painter` may draw on now (inside the region being repainted).
    static QRegion paintable(QPainter& painter, const QRect& box);
    // Copies the part of `picture`, placed at `at`, that falls in `target`, a band of rows at a time
    // (a large copy is otherwise split across threads, which costs more than it saves).
    static void copy(QPainter& painter, const QRegion& target, const QPixmap& picture, const QPoint& at);

private:
    static constexpr int kRowsPerDraw = 64;

    QPixmap _picture;
    QRect _part;
    QSize _size;
    QRegion _staleParts;
    bool _stale = true;
    bool _opaque = false;
    int _drawings = 0;
};

}  // namespace kestrova
