#include "core/log.h"

#include "core/redaction.h"

#include <QDebug>
#include <QLoggingCategory>

namespace kestrova {

void logLine(const QString& line) {
    qInfo().noquote() << line;
}

void logFrame(const QString& prefix, QStringView frame) {
    // The lines keep the form of every other console line: the default category, its debug level.
    const QLoggingCategory* category = QLoggingCategory::defaultCategory();
    if (category != nullptr && category->isDebugEnabled())
        qDebug().noquote() << prefix + loggableFrame(frame);
}

}  // namespace kestrova
