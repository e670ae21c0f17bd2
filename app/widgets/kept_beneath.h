#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QPainter;
class QRegion;
class QWidget;

namespace kestrova {

// What lies beneath a widget that leaves some of its pixels to what is under it (a glow), kept as
// the window last painted it there, so that a change of the widget's own drawing repaints its box
// over the copy instead of painting again every widget beneath. Any other repaint of the box
// paints what lies beneath as usual and takes a new copy; one that met a change beneath on its way
// is painted again whole right after, and every so often what lies beneath is painted anyway.
class KeptBeneath : public QObject {
public:
    explicit KeptBeneath(QWidget* widget);
    ~KeptBeneath() override;

    // Asks for a repaint of the widget's own drawing: over the copy when one is kept.
    void update();
    // Called first in the widget's paint event, with the region being painted: draws the copy for
    // a repaint asked by `update`, or takes one of what was just painted beneath.
    void paint(QPainter& painter, const QRegion& region);
    bool isKept() const { return !_beneath.isNull(); }
    // How many repaints drew the copy instead of what lies beneath.
    int copies() const { return _copies; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canDrawCopy() const;
    void endOwnRepaint();
    void take(QPainter& painter, const QRegion& region);

    static constexpr int kMostCopiesInARow = 15;

    QPointer<QWidget> _widget;
    QImage _beneath;
    QPoint _at;             // where the copy was taken, in the painted device's pixels
    bool _own = false;      // a repaint of the widget's own drawing is on its way
    bool _touched = false;  // something beneath was painted on the way
    int _copies = 0;
    int _copiesInARow = 0;
};

}  // namespace kestrova
