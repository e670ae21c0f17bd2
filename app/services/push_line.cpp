/*
 * Reads one push-stream line into a PushLine: a trailing "\r" is dropped, the bytes are decoded as
 * UTF-8, the JSON is parsed and only "message" events are kept. JSON faults become Invalid with
 * their reason, not exceptions.
 */
#include "services/push_line.h"

#include "core/json.h"

#include <QStringDecoder>

#include <stdexcept>

namespace kestrova {

namespace {

// The text of a field that may be absent or null; anything but text is an error.
QString textOr(const Json& object, const char* key, const QString& fallback) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return fallback;
    // A number or an object here throws, and readPushLine turns that into Invalid.
    if (!found->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not text");
    return jsonText(*found);
}

}  // namespace

PushLine readPushLine(QByteArray line) {
    PushLine result;
    // Drops the "\r" of a "\r\n" line end, so a blank CRLF line still counts as blank.
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return result;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(line);
    // Any bad byte sequence makes the whole line BadText before JSON is tried.
    if (decoder.hasError()) {
        result.kind = PushLine::Kind::BadText;
        return result;
    }
    try {
        const std::optional<Json> parsed = parseJson(text);
        if (!parsed)
            throw std::runtime_error("not JSON: " + text.left(200).toStdString());
        if (!parsed->is_object())
            throw std::runtime_error("not a JSON object");
        const auto event = parsed->find("event");
        // A missing or non-text event, or any other event name, gives Nothing.
        if (event == parsed->end() || !event->is_string() || event->get<std::string>() != "message")
            return result;
        result.title = textOr(*parsed, "title", QStringLiteral("Kestrova"));
        result.message = textOr(*parsed, "message", QStringLiteral("Nova notificação"));
        result.kind = PushLine::Kind::Message;
    } catch (const std::exception& error) {
        result.kind = PushLine::Kind::Invalid;
        result.error = QString::fromUtf8(error.what());
    }
    return result;
}

}  // namespace kestrova
