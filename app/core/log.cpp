#include "core/log.h"

#include <QDebug>

namespace kestrova {

void logLine(const QString& line) {
    qInfo().noquote() << line;
}

}  // namespace kestrova
