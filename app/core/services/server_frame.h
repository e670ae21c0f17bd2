#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace kestrova {

// One text frame from the back end as all its listeners read it: the text, what it holds and its
// console form are each made the first time someone asks, and only once, however many listen.
class ServerFrame {
public:
    explicit ServerFrame(QString text) : _text(std::move(text)) {}

    const QString& text() const { return _text; }
    // The frame read as JSON; none when it is not JSON.
    const std::optional<Json>& json() const;
    // The "event" of a frame that is a JSON object with a text there; empty otherwise.
    QString event() const;

    // One console line about the frame: `prefix` (ours), then the frame shortened and redacted
    // as logFrame writes it. Nothing is built while frames are not logged.
    void log(QStringView prefix) const;

private:
    QString _text;
    mutable std::optional<std::optional<Json>> _json;
    mutable std::optional<QString> _logged;
};

}  // namespace kestrova
