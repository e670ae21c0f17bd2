#pragma once

#include "theme/colors.h"
#include "theme/text_style.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace kestrova {

class AnimatedValue;

// One snack bar: text, colours and how long it stays.
struct SnackBarRequest {
    QString text;
    QColor background;
    QColor textColor;
    std::chrono::milliseconds duration{4000};
    // The text's look; none: the snack bars' usual 16 px body text.
    std::optional<TextStyle> textStyle;
};

// The snack bars of one window: a frameless strip along the window's bottom edge that shows the
// snack bars handed to it one at a time, in order, each for its own duration.
class SnackBarMessenger : public QWidget {
    Q_OBJECT
public:
    // The messenger of `window`, made on first use when `create` is set.
    static SnackBarMessenger* of(QWidget* window, bool create = true);

    // Nothing when the same text in the same colours is on screen or waiting.
    void enqueue(SnackBarRequest request);
    // The snack bar on screen, if any, and how many wait behind it.
    const SnackBarRequest* current() const { return _showing ? &_queue.front() : nullptr; }
    int waiting() const { return _showing ? int(_queue.size()) - 1 : int(_queue.size()); }
    // The font a snack bar's text is drawn in.
    static QFont fontOf(const SnackBarRequest& request);
    // Closes the snack bar on screen now; the next one follows.
    void hideCurrent();
    // Drops the snack bars waiting and closes the one on screen: what they said no longer holds.
    void clear();

    // How long a snack bar takes to slide in or out (tests shorten it).
    static void setSlideMs(int ms);

signals:
    void snackBarShown(const QString& text);
    void snackBarHidden(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBarMessenger(QWidget* window);
    void _showNext();
    void _layout();
    void _finishHide();

    std::deque<SnackBarRequest> _queue;
    bool _showing = false;
    bool _hiding = false;
    QTimer* _timer;
    AnimatedValue* _slide;  // 0 hidden, 1 shown
};

// Shows `text` in a snack bar of the window that `context` belongs to, after those already
// handed in. Does nothing when the view is gone. Colours carry the meaning: red error, green
// success, amber warning.
void throwSnackBar(QWidget* context, const QString& text, const QColor& background,
                   const QColor& textColor = palette::white,
                   std::chrono::milliseconds duration = std::chrono::milliseconds(4000));
void throwSnackBar(const QPointer<QWidget>& context, const QString& text, const QColor& background,
                   const QColor& textColor = palette::white,
                   std::chrono::milliseconds duration = std::chrono::milliseconds(4000));
// The red snack bar for a failure that no text of the back end explains (a reply that cannot be
// read, a session that cannot be stored), so the player is never left without an answer.
void throwUnexpectedErrorSnackBar(QWidget* context);

// The green word of a payment that went through, in `window`'s snack bars while the window stands
// (the page that paid may have gone).
std::function<void(const QString& text)> paymentWord(QWidget* window);

}  // namespace kestrova
