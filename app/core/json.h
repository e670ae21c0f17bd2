#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kestrova {

// Every wire format and window message: key order kept, integers and decimals apart.
using Json = nlohmann::ordered_json;

inline QString jsonText(const Json& value) {
    return QString::fromStdString(value.get<std::string>());
}

inline Json jsonFrom(const QString& text) {
    return Json(text.toStdString());
}

// The deepest nesting of lists and objects a document from outside may have. Copying, writing
// and comparing JSON values recurse into them, so a deeper one could exhaust the stack; no
// document of the back end, the games or the app itself comes near it.
inline constexpr int kMaxJsonDepth = 128;

// The one reader for JSON from outside (replies, frames, push lines, files, window messages,
// game documents): none when `text` is not JSON, or nests deeper than kMaxJsonDepth.
std::optional<Json> parseJson(const QString& text);
std::optional<Json> parseJson(const QByteArray& utf8);

}  // namespace kestrova
