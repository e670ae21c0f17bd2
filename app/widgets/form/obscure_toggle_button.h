#pragma once

#include <QAbstractButton>
#include <QColor>

namespace kestrova {

// The eye at the end of a hidden text field: checked while the text is hidden (an open eye that
// offers to show it), unchecked while it shows (the eye crossed out).
class ObscureToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ObscureToggleButton(QColor color, QWidget* parent = nullptr);

    static constexpr qreal kIconSize = 22;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor _color;
    bool _hovered = false;
};

}  // namespace kestrova
