#pragma once

#include <QString>

namespace kestrova {

// The one way a console line is written: the text exactly as given, on its own line.
// Tokens, passwords and identity documents never reach it.
void logLine(const QString& line);

}  // namespace kestrova
