#pragma once

#include "theme/colors.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <limits>
#include <optional>

namespace kestrova {

// The titled panel with cut corners that frames the body of most screens: its outline is a
// polygon over the panel's box, stroked white and filled with the background colour; the title
// floats centred above the top edge of the content, between two dividers. The view grows upward
// by as much as the title stands out above the panel, so the title is never cut off.
class SlicedCornerContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal infinity = std::numeric_limits<qreal>::infinity();

    struct Params {
        QString title;
        QWidget* child = nullptr;                         // taken over by the panel
        QList<QPointF> outlinePoints = defaultOutline();  // fractions of the panel's box, in order
        std::optional<qreal> width;                       // infinity fills the parent; none fits the content
        QMargins margin;
        QMargins padding;
        QColor backgroundColor = palette::background;
    };

    explicit SlicedCornerContainer(Params params, QWidget* parent = nullptr);

    // The outline most screens pass: top-right and bottom-left corners cut.
    static const QList<QPointF>& defaultOutline();

    static constexpr int kTitleRise = 32;  // the title header's top above the content's top
    static constexpr int kHeaderWidth = 1024;
    static constexpr int kDividerWidth = 300;

    QWidget* child() const { return _child; }
    QWidget* titleHeader() const { return _header; }
    // The box the outline is drawn over, and the content's box inside it, in this view.
    QRect panelRect() const;
    QRect contentRect() const;
    // How far the title header stands out above the panel (0 when it fits inside).
    int overflowTop() const;
    // How far the title's band (down to its lower rule) reaches into the content: what the content
    // leaves free above it.
    int titleReach() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int contentTopInset() const;
    void layoutChildren();

    Params _params;
    QPointer<QWidget> _child;
    QWidget* _header;
};

}  // namespace kestrova
