#pragma once

#include "widgets/kept_picture.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace kestrova {

class BaseAppScreen;

// What lies behind a dashboard page (background, platform and hero as they rest), blurred, for a
// page drawn over a blur of the dashboard. It is a blur of a still picture, made again only when
// the frame's hero, placement or size changes, never per frame. It fills the page it is given and stays
// beneath the page's other children. Outside a dashboard frame it draws nothing.
class BlurredBackdrop : public QWidget {
    Q_OBJECT
public:
    BlurredBackdrop(qreal sigma, QWidget* page);

    // How many blurs it has made.
    int blurs() const { return _blurs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void stale();

    qreal _sigma;
    QPointer<BaseAppScreen> _frame;
    QImage _blurred;  // of the whole frame, shrunk
    QSize _blurredFor;  // the frame's size it was made at
    KeptPicture _picture;
    int _blurs = 0;
};

}  // namespace kestrova
