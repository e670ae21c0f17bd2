#pragma once

#include <QAbstractButton>
#include <QColor>

namespace kestrova {

class AnimatedValue;

// An on/off switch: a rounded track, filled with `activeTrackColor` when on, whose thumb slides
// to the side of the value. Clicking or Space flips it (toggled); setChecked does not animate.
class AppSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit AppSwitch(QColor activeTrackColor, QWidget* parent = nullptr);

    static constexpr QSize kSize{52, 32};

    // 0 off, 1 on; in between while the thumb slides.
    qreal position() const;

    QSize sizeHint() const override { return kSize; }
    QSize minimumSizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QColor _activeTrack;
    AnimatedValue* _position;
};

}  // namespace kestrova
