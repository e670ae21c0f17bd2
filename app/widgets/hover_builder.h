#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kestrova {

// Rebuilds its one child from whether the mouse is over it: entering and leaving each set the
// flag and build the child anew.
class HoverBuilder : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(bool hovered)>;

    explicit HoverBuilder(Builder builder, QWidget* parent = nullptr);

    bool isHovered() const { return _hovered; }
    QWidget* child() const { return _child; }

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);
    void rebuild();

    Builder _builder;
    bool _hovered = false;
    QPointer<QWidget> _child;
};

}  // namespace kestrova
