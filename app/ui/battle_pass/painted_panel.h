#pragma once

#include <QWidget>

#include <functional>

class QPainter;

namespace kestrova {

// A panel of the battle pass drawn by a painter behind its children; a press on it goes no
// further.
class PaintedPanel : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    explicit PaintedPanel(Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Paint _paint;
};

}  // namespace kestrova
