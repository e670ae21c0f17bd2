#pragma once

#include <QString>
#include <QWidget>

namespace kestrova {

class AnimatedFlipCounter;

// A price: the currency's picture, then the amount, whose digits roll to each new value.
class CurrencyRow : public QWidget {
    Q_OBJECT
public:
    CurrencyRow(const QString& asset, qint64 amount, QWidget* parent = nullptr);

    void setAmount(qint64 amount);
    AnimatedFlipCounter* counter() const { return _counter; }

    static constexpr int kRollMs = 300;

private:
    AnimatedFlipCounter* _counter;
};

}  // namespace kestrova
