#pragma once

#include <QByteArray>
#include <QString>

namespace kestrova {

// What one line of the push stream says.
struct PushLine {
    enum class Kind {
        Nothing,  // a blank line, or an event other than a message
        Message,  // a message to show
        BadText,  // not UTF-8: nothing more from this stream can be trusted
        Invalid,  // not a readable message object: skipped
    };
    Kind kind = Kind::Nothing;
    QString title;    // Message: the title, "Kestrova" when absent or null
    QString message;  // Message: the text, "Nova notificação" when absent or null
    QString error;    // Invalid: what is wrong with the line
};

// Reads one line of the stream (without its "\n"; a trailing "\r" is dropped): a JSON object whose
// "event" is "message" and whose "title" and "message", when present and not null, are texts.
PushLine readPushLine(QByteArray line);

}  // namespace kestrova
