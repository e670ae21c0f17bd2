#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <vector>

namespace kestrova {

// What the app may do to one top-level window. Closing goes through the close event, so with
// prevent-close on a close only raises closeRequested and the window stays.
class WindowManager : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QWidget* window);

    QWidget* window() const { return _window; }

    void setSize(QSize size);
    void setMinimumSize(QSize size);
    void setMaximumSize(QSize size);
    void setTitle(const QString& title);
    void setAlwaysOnTop(bool onTop);
    void setTranslucentBackground(bool translucent);
    void setFrameless();
    void setResizable(bool resizable);

    void show();
    void hide();
    void focus();
    void minimize();
    void maximize();
    void restore();
    bool isMaximized() const;
    bool isVisible() const;
    bool isFrameless() const;
    bool isAlwaysOnTop() const;
    void startDragging();

    // A close that prevent-close may stop.
    void close();
    // A close that nothing stops.
    void destroy();

    void setPreventClose(bool prevent) { _preventClose = prevent; }
    bool isPreventClose() const { return _preventClose; }

    // Runs `callback` once the options set so far have been applied.
    void waitUntilReadyToShow(std::function<void()> callback);
    // Runs `callback` on the event loop once the window has shown its first frame: start-up work
    // that nobody waits to see. A window that shows no frame within kFirstFrameWaitMs does not
    // hold that work back for ever.
    void afterFirstFrame(std::function<void()> callback);
    static constexpr int kFirstFrameWaitMs = 3000;

    QString describe() const;

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFlag(Qt::WindowType flag, bool on);
    void runAfterFirstFrame();

    QPointer<QWidget> _window;
    bool _preventClose = false;
    bool _destroying = false;
    bool _framed = false;  // the window has shown a frame, or waiting for one is over
    std::vector<std::function<void()>> _afterFirstFrame;
};

}  // namespace kestrova
