#pragma once

#include <QPixmap>
#include <QWidget>

namespace kestrova {

// The frame of the standalone register and recovery pages: a picture covering the window and,
// centred on it, a rounded card split into two equal halves, the right one a rounded dark panel.
class AuthCardFrame : public QWidget {
    Q_OBJECT
public:
    AuthCardFrame(QWidget* leftHalf, QWidget* rightHalf, QWidget* parent = nullptr);

    QRect cardRect() const;
    QRect leftRect() const;
    QRect rightRect() const;
    QWidget* leftHalf() const { return _left; }
    QWidget* rightHalf() const { return _right; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap _background;
    QWidget* _left;
    QWidget* _right;
    QWidget* _titleBar;
};

// The card centred in `area`, the card and its rounded panel, for the two standalone pages and
// their confirmation dialog.
QRect centredCard(const QRect& area);
void paintCard(QPainter& painter, const QRect& card);
void paintPanel(QPainter& painter, const QRect& panel);

}  // namespace kestrova
