/*
 * Switches between child widgets while animating the height. Each child sits in its own clip
 * widget with an AnimatedValue factor running from 0 to 1. A new child grows from 0 while earlier
 * ones shrink to 0 and are deleted once they get there. The widget's height is the largest natural
 * height times factor, and every clip and child is centred vertically, so shrinking trims top and
 * bottom alike.
 */
#include "widgets/animated_size_switcher.h"

#include "widgets/animated_value.h"

#include <QEvent>
#include <QTimer>

#include <cmath>

namespace kestrova {

// Height for width lets parent layouts ask heightForWidth, which scales the children's heights by
// their factors.
AnimatedSizeSwitcher::AnimatedSizeSwitcher(int durationMs, QWidget* parent) : QWidget(parent), _durationMs(durationMs) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The newest child not on its way out; null when there is none.
QWidget* AnimatedSizeSwitcher::child() const {
    for (auto it = _slots.rbegin(); it != _slots.rend(); ++it)
        if (!it->leaving)
            return it->child;
    return nullptr;
}

void AnimatedSizeSwitcher::setChild(QWidget* child) {
    for (Slot& slot : _slots) {
        if (slot.leaving)
            continue;
        slot.leaving = true;
        slot.factor->animateTo(0);
    }
    if (child != nullptr) {
        Slot slot;
        slot.clip = new QWidget(this);
        slot.child = child;
        // The child now belongs to the clip and is deleted with it once its slot is dropped.
        child->setParent(slot.clip);
        child->installEventFilter(this);
        // Parented to the clip, so the animation goes with its slot.
        slot.factor = new AnimatedValue(0, _durationMs, QEasingCurve(QEasingCurve::Linear), slot.clip);
        connect(slot.factor, &AnimatedValue::changed, this, [this] {
            updateGeometry();
            arrange();
            dropFinished();
        });
        slot.clip->show();
        child->show();
        _slots.push_back(slot);
        // Starts at 0, so the new child grows from no height.
        slot.factor->animateTo(1);
    }
    updateGeometry();
    arrange();
    dropFinished();
}

void AnimatedSizeSwitcher::finish() {
    for (Slot& slot : _slots)
        slot.factor->jumpTo(slot.leaving ? 0 : 1);
    dropFinished();
}

void AnimatedSizeSwitcher::dropFinished() {
    bool dropped = false;
    for (auto it = _slots.begin(); it != _slots.end();) {
        if (it->leaving && it->factor->value() <= 0) {
            // Possibly from inside the animation's own signal: the views go later.
            it->clip->hide();
            it->clip->deleteLater();
            it = _slots.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped)
        updateGeometry();
}

int AnimatedSizeSwitcher::naturalHeight(const QWidget* child, int width) {
    if (child == nullptr)
        return 0;
    const int forWidth = child->hasHeightForWidth() ? child->heightForWidth(width) : -1;
    return forWidth >= 0 ? forWidth : child->sizeHint().height();
}

int AnimatedSizeSwitcher::heightForWidth(int width) const {
    int height = 0;
    // Slots overlap, so the largest counts, not the sum: 200 at 0.25 is 50 and 80 at 0.75 is 60,
    // giving 60.
    for (const Slot& slot : _slots)
        height = qMax(height, int(std::lround(naturalHeight(slot.child, width) * slot.factor->value())));
    return height;
}

QSize AnimatedSizeSwitcher::sizeHint() const {
    int width = 0;
    for (const Slot& slot : _slots)
        if (slot.child)
            width = qMax(width, slot.child->sizeHint().width());
    return QSize(width, heightForWidth(qMax(width, this->width())));
}

QSize AnimatedSizeSwitcher::minimumSizeHint() const {
    return QSize(0, heightForWidth(width()));
}

void AnimatedSizeSwitcher::arrange() {
    const int w = width();
    for (const Slot& slot : _slots) {
        const int natural = naturalHeight(slot.child, w);
        const int shown = int(std::lround(natural * slot.factor->value()));
        // The clip is centred: a height of 60 with 50 shown puts it at y 5.
        slot.clip->setGeometry(0, (height() - shown) / 2, w, shown);
        if (slot.child)
            slot.child->setGeometry(0, (shown - natural) / 2, w, natural);
    }
}

void AnimatedSizeSwitcher::resizeEvent(QResizeEvent*) {
    arrange();
}

bool AnimatedSizeSwitcher::eventFilter(QObject* watched, QEvent* event) {
    // A child whose content changes (an error text under a field) asks for room again.
    if (event->type() == QEvent::LayoutRequest) {
        for (const Slot& slot : _slots) {
            if (slot.child == watched) {
                updateGeometry();
                // Arranging waits for a later turn of the event loop, after the child has handled
                // its own layout request.
                QTimer::singleShot(0, this, [this] { arrange(); });
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrova
