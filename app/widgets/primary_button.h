#pragma once

#include "theme/colors.h"
#include "widgets/custom_paints/custom_paint.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kestrova {

// The slanted six-sided button face with a 1.5 px black outline and a hard black shadow 4 px
// below it.
class PrimaryButtonPainter : public CustomPainter {
public:
    explicit PrimaryButtonPainter(QColor color) : _color(color) {}

    const QColor& color() const { return _color; }
    static QPainterPath facePath(const QSizeF& size);
    static QPainterPath shadowPath(const QSizeF& size);

    void paint(QPainter& painter, const QSizeF& size) const override;
    bool shouldRepaint(const CustomPainter& oldDelegate) const override;

private:
    QColor _color;
};

// A slanted button: the painted face at the given size with its children stacked centred on it;
// a tap anywhere runs onTap. The view reserves room around the face for the outline and below it
// for the shadow, which stand out of the painted size.
class PrimaryButton : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<QWidget*> children;
        std::function<void()> onTap;
        QSizeF size;
        bool disabled = false;  // drawn faded and deaf to taps
        QColor color = palette::slate;
    };

    explicit PrimaryButton(Params params, QWidget* parent = nullptr);

    static constexpr QMargins kOverflow = QMargins(2, 2, 2, 8);

    // Where the painted size lies within the view.
    QRectF faceRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params _params;
    QList<QPointer<QWidget>> _children;
    bool _pressed = false;
};

}  // namespace kestrova
