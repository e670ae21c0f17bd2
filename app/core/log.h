#pragma once

#include <QString>
#include <QtGlobal>

namespace kestrova {

// The one way a console line is written: the text as given, on its own line; what would break
// the line or turn it around is escaped (escapedForLog, core/redaction.h).
// Tokens, passwords and identity documents never reach it.
void logLine(const QString& line);
// Our own `head` as written (the line ends it may hold are ours), then `outside` escaped.
void logLine(QStringView head, const QString& outside);

// One line about a frame of the real-time link, sent or received: `prefix`, then the frame as
// loggableFrame shortens and redacts it. At debug level, so the logging rule
// "default.debug=false" (QT_LOGGING_RULES) silences every frame; nothing is built then.
void logFrame(const QString& prefix, QStringView frame);
// Whether logFrame writes anything.
bool framesLogged();
// The line logFrame writes, for a frame already shortened, redacted and escaped: a frame that
// several listeners log is made ready once (ServerFrame).
void logEscapedFrame(QStringView prefix, const QString& escapedFrame);

// A line written by the two above, escaped already: its line ends are ours. Any other message
// (Qt's own warnings quote outside text: an SVG's ids, a peer's headers) is escaped by the sink.
bool isOwnLine(const QMessageLogContext& context);

}  // namespace kestrova
