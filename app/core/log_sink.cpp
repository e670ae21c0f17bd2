#include "core/log_sink.h"

#include "core/log.h"
#include "core/redaction.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <utility>

namespace kestrova {

namespace {

std::atomic<LogSink*> installed{nullptr};

}  // namespace

LogSink::LogSink(QtMessageHandler next) {
    _before = qInstallMessageHandler(&LogSink::receive);
    _next = next != nullptr ? next : _before;
    installed.store(this);
    // Just before the loop sleeps: whatever the turn wrote leaves together, and nothing wakes the
    // program to write while it rests.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &LogSink::flush);
}

LogSink::~LogSink() {
    installed.store(nullptr);
    qInstallMessageHandler(_before);
    flush();
}

void LogSink::flush() {
    const QMutexLocker locker(&_lock);
    writeHeld();
}

void LogSink::receive(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (LogSink* sink = installed.load())
        sink->take(type, context, message);
}

void LogSink::take(QtMsgType type, const QMessageLogContext& context, const QString& rawMessage) {
    // Another's message goes on one line as ours do: its outside text can forge none.
    const QString message = isOwnLine(context) ? rawMessage : escapedForLog(rawMessage);
    const bool atOnce =
        type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg || QThread::currentThread() != thread();
    QMutexLocker locker(&_lock);
    if (atOnce) {
        writeHeld();
        locker.unlock();
        _next(type, context, message);
        return;
    }
    _held += message;
    _held += u'\n';
    if (_held.size() > kMaxHeldCharacters)
        writeHeld();
}

void LogSink::writeHeld() {
    if (_held.isEmpty())
        return;
    // One message of several lines: the next handler writes it, and its line end, in one go.
    _held.chop(1);
    const QMessageLogContext context;
    _next(QtInfoMsg, context, _held);
    // Emptied, not freed: the next batch fills the same buffer.
    _held.resize(0);
}

}  // namespace kestrova
