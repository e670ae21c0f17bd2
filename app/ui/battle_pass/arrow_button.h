#pragma once

#include <QAbstractButton>

namespace kestrova {

// A chevron button beside the track, pointing right or left; named "scrollRight" or "scrollLeft".
class TrackArrowButton : public QAbstractButton {
public:
    explicit TrackArrowButton(bool right, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _right;
};

}  // namespace kestrova
