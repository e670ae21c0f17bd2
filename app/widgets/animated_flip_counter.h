#pragma once

#include "theme/text_style.h"

#include <QWidget>

namespace kestrova {

class AnimatedValue;

// A whole number whose digits roll like an odometer to each new value (1800 ms, linear), with
// thousands separated by "."; scaled down to fit its width.
class AnimatedFlipCounter : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedFlipCounter(TextStyle style, QWidget* parent = nullptr);
    // Rolls to each new value in `rollMs` instead.
    AnimatedFlipCounter(TextStyle style, int rollMs, QWidget* parent = nullptr);

    // Without grouping the digits run on with no "." between thousands.
    void setGrouping(bool grouping);
    void setValue(qint64 value);
    qint64 value() const { return _target; }
    // The value being shown, mid-roll included.
    qreal shownValue() const;
    bool isRolling() const;
    // Ends a roll at once (tests, pictures).
    void finishRoll();

    static QString formatThousands(qint64 value);
    static constexpr int kRollMs = 1800;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal naturalWidth(int columns) const;

    TextStyle _style;
    bool _grouping = true;
    qint64 _target = 0;
    AnimatedValue* _value = nullptr;
};

}  // namespace kestrova
