#pragma once

#include "core/services/preferences_store.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>

class QWidget;

namespace kestrova {

// Where the overlay window stands. It opens where the player last left it, while that still lies
// on a screen; else in the corner of the screen that hides the least of the client's own windows.
// Where the player drags it is kept in the overlay's own file beside the preferences: the main
// window writes its preferences whole and would undo it.
class OverlayPlace : public QObject {
    Q_OBJECT
public:
    // `window` is the overlay's; `preferencesFile` the preferences its place file lies beside.
    OverlayPlace(QWidget* window, const QString& preferencesFile);

    // Moves the window to where it opens; call before it shows.
    void place();
    // The corner of `screen` (inset by kMargin) for a window of `size` that overlaps `others` the
    // least: top right first, then bottom right, top left, bottom left.
    static QPoint cornerAwayFrom(const QRect& screen, const QList<QRect>& others, QSize size);
    // Where the player last left it, if that still lies on one of `screens`.
    std::optional<QPoint> remembered(const QList<QRect>& screens) const;

    static constexpr int kMargin = 24;
    static constexpr int kSaveDelayMs = 300;  // a drag moves it many times: one write at its end
    static constexpr char kKey[] = "overlay_position";

Q_SIGNALS:
    void saved(QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();

    QWidget* _window;
    PreferencesStore _store;
    QPoint _placedAt;
    bool _placed = false;
    QTimer _saveTimer;
};

}  // namespace kestrova
