#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace kestrova {

// The program's console lines, written in batches: a line of the main thread waits until the event
// loop has nothing left to do and goes out with the others written meanwhile, in one write. A
// burst of real-time frames then costs one write, not one per frame. A warning or worse, a line of
// another thread, a batch past its cap and the sink's end write what waits at once, in order.
// Output goes on to the handler that was installed before (Qt's own: the console, or the
// debugger's output where there is none), so each line reads as it would without the sink. A
// message not written by logLine or logFrame (Qt's own warnings) is escaped as they escape.
class LogSink : public QObject {
public:
    // Installs itself for the whole program until destroyed; `next` receives the lines (the
    // handler installed before when none is given). Make it after the application object, on
    // the main thread.
    explicit LogSink(QtMessageHandler next = nullptr);
    ~LogSink() override;

    // What waits goes out now.
    void flush();

    // Small enough that the copies the handler makes of a batch (its text formatted, then encoded)
    // stay under 64 KB: freeing a block that size makes the C library sort out its whole heap of
    // small free blocks, and the frames' own small allocations then cost several times more.
    static constexpr qsizetype kMaxHeldCharacters = 16 * 1024;

private:
    static void receive(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void take(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void writeHeld();  // with _lock held

    QtMessageHandler _next;
    QtMessageHandler _before;
    QMutex _lock;
    QString _held;  // whole lines, each ended by '\n'
};

}  // namespace kestrova
