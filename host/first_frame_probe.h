#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace kestrova {

class WindowEngine;

// For benchmarks and process tests: with KESTROVA_REPORT_FIRST_FRAME set, prints one JSON line
// describing the windows at the first frame painted into a window on screen, and with
// KESTROVA_EXIT_AFTER_FIRST_FRAME set ends the program right after it. With
// KESTROVA_REPORT_NAVIGATION set, prints every change of the main window's router address as
// "navigation <path>".
class FirstFrameProbe : public QObject {
    Q_OBJECT
public:
    static void installIfAsked(qint64 processStartMs);
    // Once the engine's start-up is done: its router, when it has one, is followed from here on.
    static void followNavigationIfAsked(WindowEngine& engine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstFrameProbe(qint64 processStartMs);
    qint64 _startMs;
    bool _done = false;
};

}  // namespace kestrova
