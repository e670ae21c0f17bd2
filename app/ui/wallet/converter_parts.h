#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QSvgRenderer>
#include <QWidget>

class QBoxLayout;

namespace kestrova {

// What the gem pages share: the step marks, the card on the left and the panel on the right.

// A step's icon in one colour, or in its own colours when the colour is invalid.
class StageIcon : public QWidget {
public:
    explicit StageIcon(const QString& path, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSvgRenderer _renderer;
    QColor _color;
};

// The right-hand panel: its left corners rounded.
class ConverterPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The card under the step marks.
class ConverterCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A secondary action: its label inside a thin rounded outline.
class OutlinedButton : public QAbstractButton {
public:
    explicit OutlinedButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The two step marks, "Detalhes da conversão" then "Revisão", added to `column`; their icons in
// that order.
QList<StageIcon*> addStageMarks(QBoxLayout* column);

}  // namespace kestrova
