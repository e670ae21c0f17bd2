#pragma once

#include "theme/colors.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;
class QLabel;

namespace kestrova {

class ToastItem;
class VantorAuraIconButton;

// How a toast looks and ends.
struct NotificationOptions {
    // Without a duration the toast stays until it is closed.
    std::optional<std::chrono::milliseconds> autoCloseDuration = std::chrono::milliseconds(10000);
    QColor backgroundColor = feedback_colors::neutral;
    // A view under the title; the toast takes ownership.
    QWidget* description = nullptr;
    // Runs instead of the toast's own dismissal on the close button, and after the toast is gone
    // on auto-close and drag. A caller that gives it owns the removal.
    std::function<void(ToastItem*)> onDismiss;
};

// One in-app toast: title row with a close button, optional description, and a thin bar that
// counts the auto-close time down. Rounded on its left side, square on the right.
class ToastItem : public QWidget {
    Q_OBJECT
public:
    ToastItem(const QString& title, NotificationOptions options, QWidget* parent = nullptr);

    QString title() const;
    const NotificationOptions& options() const { return _options; }
    // Share of the auto-close time still left (1 at the start, 0 at the end; 1 without auto-close).
    qreal remaining() const;
    bool isDismissed() const { return _dismissed; }
    VantorAuraIconButton* closeButton() const { return _closeButton; }

    // Takes the toast off the screen; later calls do nothing.
    void dismiss();

    QSize sizeHint() const override;

signals:
    void dismissed(ToastItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ToastOverlay;
    void _runDismissAction();
    void _autoCloseFinished();

    NotificationOptions _options;
    QLabel* _title;
    VantorAuraIconButton* _closeButton;
    QVariantAnimation* _countdown = nullptr;
    bool _dismissed = false;
    std::optional<int> _dragStartX;
    int _dragOffset = 0;
};

// The toasts of one window, stacked in its top-right corner, newest at the bottom.
class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    static ToastOverlay* of(QWidget* window, bool create = true);

    QList<ToastItem*> items() const;
    // Places `item` under the others; only it moves, unless the stack was full.
    void add(ToastItem* item);
    void relayout();

    static constexpr int kToastWidth = 400;
    static constexpr int kTopMargin = 16;
    static constexpr int kBottomMargin = 24;  // between toasts
    // The most toasts open at once; a new one past it closes the oldest.
    static constexpr int kMaxToasts = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToastOverlay(QWidget* window);
};

// Shows a toast in the window that `context` belongs to and gives its item, which the caller may
// keep to dismiss it later. Null when the view is gone.
ToastItem* throwNotification(QWidget* context, const QString& title, NotificationOptions options = {});

}  // namespace kestrova
