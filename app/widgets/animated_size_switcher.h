#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace kestrova {

class AnimatedValue;

// Shows one child at a time: a new child grows in from the middle while the one before shrinks
// out the same way and is then deleted. Its height follows the children's, so what lies below
// moves along.
class AnimatedSizeSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedSizeSwitcher(int durationMs, QWidget* parent = nullptr);

    // Takes `child` over; none leaves the switcher empty.
    void setChild(QWidget* child);
    QWidget* child() const;
    // How many children show, the leaving ones included.
    int shownChildren() const { return int(_slots.size()); }
    // Ends every running change at once.
    void finish();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        QWidget* clip = nullptr;
        QPointer<QWidget> child;
        AnimatedValue* factor = nullptr;
        bool leaving = false;
    };

    static int naturalHeight(const QWidget* child, int width);
    void arrange();
    void dropFinished();

    int _durationMs;
    std::vector<Slot> _slots;
};

}  // namespace kestrova
