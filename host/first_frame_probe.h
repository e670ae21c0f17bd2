#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace kestrova {

// For benchmarks and process tests: with KESTROVA_REPORT_FIRST_FRAME set, prints one JSON line
// describing the windows at the first frame painted into a window on screen, and with
// KESTROVA_EXIT_AFTER_FIRST_FRAME set ends the program right after it. With
// KESTROVA_REPORT_NAVIGATION set, prints every change of the router's address as
// "navigation <path>".
class FirstFrameProbe : public QObject {
    Q_OBJECT
public:
    static void installIfAsked(qint64 processStartMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstFrameProbe(qint64 processStartMs);
    qint64 _startMs;
    bool _done = false;
};

}  // namespace kestrova
