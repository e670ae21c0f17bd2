#pragma once

#include "widgets/kept_picture.h"

#include <QSvgRenderer>
#include <QWidget>

namespace kestrova {

// An SVG drawn fitted into the view (kept to its own proportions), centred or against its left
// edge. It lets the mouse through.
class SvgView : public QWidget {
public:
    SvgView(const QString& path, Qt::Alignment alignment, QWidget* parent = nullptr);

    QSizeF naturalSize() const { return _renderer.defaultSize(); }
    bool isValid() const { return _renderer.isValid(); }
    // As wide as the picture is at the view's fixed height (its own size until it has one).
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer _renderer;
    KeptPicture _picture;
    Qt::Alignment _alignment;
};

}  // namespace kestrova
