/*
 * Lazily parses one back-end text frame and builds its log form, caching each in mutable members
 * so every listener shares one result.
 */
#include "core/services/server_frame.h"

#include "core/log.h"
#include "core/redaction.h"

namespace kestrova {

const std::optional<Json>& ServerFrame::json() const {
    // The outer optional marks "already parsed", so text that is not JSON is not parsed again.
    if (!_json)
        _json.emplace(parseJson(_text));
    return *_json;
}

QString ServerFrame::event() const {
    const std::optional<Json>& message = json();
    if (!message || !message->is_object())
        return {};
    const auto found = message->find("event");
    return found != message->end() && found->is_string() ? jsonText(*found) : QString();
}

void ServerFrame::log(QStringView prefix) const {
    if (!framesLogged())
        return;
    if (!_logged)
        _logged.emplace(escapedForLog(loggableFrame(_text)));
    logEscapedFrame(prefix, *_logged);
}

}  // namespace kestrova
