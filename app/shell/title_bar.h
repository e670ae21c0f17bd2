#pragma once

#include <QWidget>

namespace kestrova {

class WindowManager;

// The title bar of the frameless main window: a drag area (drag moves the window, a double click
// maximises or restores it), then minimise and close. It acts through the window manager of the
// window it lies in; close goes through the close event, so prevent-close may turn it into hiding.
class VantorAuraTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit VantorAuraTitleBar(QWidget* parent = nullptr);

    static constexpr int kHeight = 20;
    static constexpr int kButtonWidth = 40;
    static constexpr qreal kIconSize = 16;

    QWidget* dragArea() const { return _dragArea; }
    QWidget* minimizeButton() const { return _minimize; }
    QWidget* closeButton() const { return _close; }

    // The window manager of this bar's window; none outside an engine's window.
    WindowManager* windowManager() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _dragArea;
    QWidget* _minimize;
    QWidget* _close;
};

}  // namespace kestrova
