#pragma once

#include "core/json.h"

#include <QString>

namespace kestrova {

// A reply as a console text, with every personal or secret value (names, e-mail, identity
// document, birth date, phone, passwords, tokens, identity-provider session) replaced by
// "[redacted]", at any depth. Other values are written as they are.
QString loggableJson(const Json& value);

// How much of a link frame the console shows.
constexpr qsizetype kLoggedFrameCharacters = 300;

// `line` as one console line: line ends, other control characters, line and paragraph separators
// and the bidirectional controls written as escapes ("\n", "\u2028"), so that text from outside
// (a frame, a back end's message, a game's document) can neither start a forged line nor turn one
// around. Backslashes stay as they are; the same text when there is nothing to escape.
QString escapedForLog(const QString& line);

// A frame of the real-time link as a console text: its first `maxCharacters` characters with the
// same values redacted, then its length when it is longer. Reads no further than it writes (and
// the values it leaves out), so a frame's size does not set the cost of logging it. Text that is
// not a JSON object or list is shown as it is, cut to the same length; a JSON frame that breaks
// off is cut where it breaks.
QString loggableFrame(QStringView frame, qsizetype maxCharacters = kLoggedFrameCharacters);
// The same text, appended to `out`: a console line is built in one piece.
void appendLoggableFrame(QString& out, QStringView frame, qsizetype maxCharacters = kLoggedFrameCharacters);

}  // namespace kestrova
