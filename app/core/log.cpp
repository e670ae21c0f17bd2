#include "core/log.h"

#include "core/redaction.h"

#include <QDebug>

#include <QLoggingCategory>
#include <algorithm>

namespace kestrova {

namespace {

// Our lines' category, told apart from every other message by its address: an array of its own,
// never merged with the same literal elsewhere.
const char kOwnCategory[] = "default";

// Straight to the handler: a line needs no stream of its own to be formatted through.
void output(QtMsgType type, const QString& line) {
    QMessageLogContext context;
    context.category = kOwnCategory;
    qt_message_output(type, context, line);
}

}  // namespace

bool isOwnLine(const QMessageLogContext& context) {
    return context.category == kOwnCategory;
}

void logLine(const QString& line) {
    output(QtInfoMsg, escapedForLog(line));
}

void logLine(QStringView head, const QString& outside) {
    output(QtInfoMsg, head.toString() + escapedForLog(outside));
}

bool framesLogged() {
    // The lines keep the form of every other console line: the default category, its debug level.
    const QLoggingCategory* category = QLoggingCategory::defaultCategory();
    return category != nullptr && category->isDebugEnabled();
}

void logEscapedFrame(QStringView prefix, const QString& escapedFrame) {
    if (!framesLogged())
        return;
    if (prefix.isEmpty()) {
        output(QtDebugMsg, escapedFrame);
        return;
    }
    QString line;
    line.reserve(prefix.size() + escapedFrame.size());
    line += prefix;
    line += escapedFrame;
    output(QtDebugMsg, line);
}

void logFrame(const QString& prefix, QStringView frame) {
    if (!framesLogged())
        return;
    QString line;
    line.reserve(prefix.size() + std::min(frame.size(), kLoggedFrameCharacters) + 32);
    line += prefix;
    appendLoggableFrame(line, frame);
    output(QtDebugMsg, escapedForLog(line));
}

}  // namespace kestrova
