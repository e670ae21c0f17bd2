#pragma once

#include <QPainter>
#include <QSizeF>
#include <QWidget>

#include <memory>

namespace kestrova {

// Paints into a box of a given size; a new painter for the same view says whether the picture
// must be painted again.
class CustomPainter {
public:
    virtual ~CustomPainter() = default;
    virtual void paint(QPainter& painter, const QSizeF& size) const = 0;
    // Whether this painter draws differently from `oldDelegate` (a painter of the same kind).
    virtual bool shouldRepaint(const CustomPainter& oldDelegate) const = 0;
};

// A view that hands its box to a painter.
class CustomPaint : public QWidget {
    Q_OBJECT
public:
    explicit CustomPaint(std::shared_ptr<const CustomPainter> painter, QSize size = QSize(), QWidget* parent = nullptr);

    const std::shared_ptr<const CustomPainter>& painter() const { return _painter; }
    // Takes the new painter and repaints only when it asks to (or is of another kind).
    void setPainter(std::shared_ptr<const CustomPainter> painter);
    int paintCount() const { return _paintCount; }

    QSize sizeHint() const override { return _size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const CustomPainter> _painter;
    QSize _size;
    int _paintCount = 0;
};

}  // namespace kestrova
