#include "core/json.h"

#include <QByteArray>

namespace kestrova {

namespace {

// nlohmann's own document builder, stopped as soon as a list or object opens too deep (the
// reader itself does not recurse; what is done with its result later does).
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DepthLimitedBuilder(Json& root) : json_sax_dom_parser(root, /*allow_exceptions_=*/false) {}

    bool start_object(std::size_t size) { return ++_depth <= kMaxJsonDepth && json_sax_dom_parser::start_object(size); }
    bool end_object() {
        --_depth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t size) { return ++_depth <= kMaxJsonDepth && json_sax_dom_parser::start_array(size); }
    bool end_array() {
        --_depth;
        return json_sax_dom_parser::end_array();
    }

private:
    int _depth = 0;
};

}  // namespace

std::optional<Json> parseJson(const QByteArray& utf8) {
    Json value;
    DepthLimitedBuilder builder(value);
    if (!Json::sax_parse(utf8.constBegin(), utf8.constEnd(), &builder) || builder.is_errored())
        return std::nullopt;
    return value;
}

std::optional<Json> parseJson(const QString& text) {
    return parseJson(text.toUtf8());
}

}  // namespace kestrova
