#pragma once

#include <QAbstractButton>
#include "widgets/kept_picture.h"

#include <QSvgRenderer>

#include <functional>

namespace kestrova {

// A square SVG icon that acts as a button, a little faded under the mouse.
class SvgButton : public QAbstractButton {
public:
    SvgButton(const QString& path, int size, std::function<void()> onPressed, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer _renderer;
    KeptPicture _picture;
    std::function<void()> _onPressed;
};

}  // namespace kestrova
