#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;

namespace kestrova {

// A piece of a step-by-step page that slides and fades between hidden (0) and shown (1); the page
// places it from its progress. It starts hidden.
class SlidingPiece : public QObject {
    Q_OBJECT
public:
    // `moved` runs at every step of a slide, so that the page places the piece again.
    SlidingPiece(QWidget* widget, std::chrono::milliseconds duration, std::function<void()> moved, QObject* parent);

    QWidget* widget() const { return _widget; }
    qreal progress() const { return _progress; }

    // Heads for shown or hidden: a slide, or at once without one (and without `settled`).
    void setShown(bool shown, bool animate = true);
    // A running slide jumps to its end.
    void finish();

Q_SIGNALS:
    // A slide ended, in either direction.
    void settled();

private:
    void setProgress(qreal value);

    QPointer<QWidget> _widget;
    QGraphicsOpacityEffect* _fade;
    QVariantAnimation* _slide;
    std::function<void()> _moved;
    qreal _progress = 0;
};

}  // namespace kestrova
