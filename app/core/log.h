#pragma once

#include <QString>

namespace kestrova {

// The one way a console line is written: the text exactly as given, on its own line.
// Tokens, passwords and identity documents never reach it.
void logLine(const QString& line);

// One line about a frame of the real-time link, sent or received: `prefix`, then the frame as
// loggableFrame shortens and redacts it. At debug level, so the logging rule
// "default.debug=false" (QT_LOGGING_RULES) silences every frame; nothing is built then.
void logFrame(const QString& prefix, QStringView frame);

}  // namespace kestrova
