/*
 * Drives a widget's opacity effect from a progress value between 0 and 1 through a
 * QVariantAnimation. Each step stores the progress, sets the opacity and calls `moved` so the page
 * can place the piece again. setShown compares with where the piece is heading, not where it is,
 * so a slide already aimed at the same end is left running.
 */
#include "widgets/sliding_piece.h"

#include "core/error_sink.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

namespace kestrova {

SlidingPiece::SlidingPiece(QWidget* widget, std::chrono::milliseconds duration, std::function<void()> moved,
                           QObject* parent)
    : QObject(parent), _widget(widget), _moved(std::move(moved)) {
    // The effect is a child of the widget; it starts at 0 to match _progress.
    _fade = new QGraphicsOpacityEffect(widget);
    _fade->setOpacity(0);
    widget->setGraphicsEffect(_fade);
    _slide = new QVariantAnimation(this);
    _slide->setDuration(int(duration.count()));
    connect(_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        setProgress(value.toReal());
        if (_moved)
            guarded(QStringLiteral("sliding piece"), _moved);
    });
    connect(_slide, &QVariantAnimation::finished, this, &SlidingPiece::settled);
}

void SlidingPiece::setProgress(qreal value) {
    _progress = value;
    // Once the widget is gone its effect has gone with it, so only the progress is kept.
    if (_widget)
        _fade->setOpacity(value);
}

void SlidingPiece::setShown(bool shown, bool animate) {
    const qreal target = shown ? 1.0 : 0.0;
    const bool running = _slide->state() == QAbstractAnimation::Running;
    // Example: sliding towards 1 at progress 0.4, setShown(true) returns at once, while
    // setShown(false) slides from 0.4 back to 0.
    const qreal heading = running ? _slide->endValue().toReal() : _progress;
    if (heading == target)
        return;
    _slide->stop();
    if (!animate) {
        setProgress(target);
        return;
    }
    _slide->setStartValue(_progress);
    _slide->setEndValue(target);
    _slide->start();
}

void SlidingPiece::finish() {
    // Jumping to the end emits the last value and then finished, so `moved` and `settled` still
    // come.
    if (_slide->state() == QAbstractAnimation::Running)
        _slide->setCurrentTime(_slide->duration());
}

}  // namespace kestrova
