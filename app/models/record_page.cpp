/*
 * Reads a JSON page through the parser's event interface so that only one element of the wanted
 * list is ever a tree, and lets a thread share one copy of each repeated text. ListWalker counts
 * nesting depth and watches the top object's keys. A scalar element of the list under the wanted
 * key is handed over at once, while an object or list element is built by a tree builder that gets
 * every event until that element closes. SharedTexts instances stack per thread through
 * currentTexts, and shared consults only the innermost.
 */
#include "models/record_page.h"

#include <optional>
#include <utility>

namespace kestrova {

namespace {

using ElementBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Depth counts as parseJson's builder counts it: the top object is 1, the list 2, its elements 3.
constexpr int kListDepth = 2;
constexpr int kElementDepth = 3;

// Outside the builder, a callback returns false only for a bare top value, a top list, nesting
// past kMaxJsonDepth or a syntax error, and each of these leaves _shape NotAnObject.
class ListWalker {
public:
    ListWalker(std::string_view key, const std::function<void()>& restart,
               const std::function<bool(const Json&)>& element)
        : _key(key), _restart(restart), _element(element) {}

    PageShape shape() const { return _shape; }

    bool null() {
        return scalar([](ElementBuilder& to) { return to.null(); }, [] { return Json(nullptr); });
    }
    bool boolean(bool value) {
        return scalar([value](ElementBuilder& to) { return to.boolean(value); }, [value] { return Json(value); });
    }
    bool number_integer(Json::number_integer_t value) {
        return scalar([value](ElementBuilder& to) { return to.number_integer(value); },
                      [value] { return Json(value); });
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return scalar([value](ElementBuilder& to) { return to.number_unsigned(value); },
                      [value] { return Json(value); });
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return scalar([value, &text](ElementBuilder& to) { return to.number_float(value, text); },
                      [value] { return Json(value); });
    }
    bool string(Json::string_t& value) {
        return scalar([&value](ElementBuilder& to) { return to.string(value); },
                      [&value] { return Json(std::move(value)); });
    }
    bool binary(Json::binary_t& value) {
        return scalar([&value](ElementBuilder& to) { return to.binary(value); },
                      [&value] { return Json(std::move(value)); });
    }

    bool start_object(std::size_t size) {
        return open(false, [size](ElementBuilder& to) { return to.start_object(size); });
    }
    bool start_array(std::size_t size) {
        return open(true, [size](ElementBuilder& to) { return to.start_array(size); });
    }
    bool end_object() {
        return close([](ElementBuilder& to) { return to.end_object(); });
    }
    bool end_array() {
        return close([](ElementBuilder& to) { return to.end_array(); });
    }

    // While an element is being built, its keys belong to that element. Otherwise only top-level
    // keys count, and each one sets or clears _atKey, so a value after any other key is ignored.
    bool key(Json::string_t& name) {
        if (_builder)
            return _builder->key(name);
        if (_depth == 1)
            _atKey = name == _key;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        _shape = PageShape::NotAnObject;
        return false;
    }

private:
    // Example with key rows and {"rows":[1,{"a":2}],"rows":3}: the 1 arrives at depth 2 inside the
    // list and goes straight to element. The later 3 arrives at depth 1 after a matching key, so
    // it calls restart and makes the shape NoList.
    template <class Forward, class Make>
    bool scalar(Forward forward, Make make) {
        if (_builder)
            return forward(*_builder);
        if (_depth == 0) {
            _shape = PageShape::NotAnObject;
            return false;  // a bare value: whatever follows, no page
        }
        if (_depth == 1 && _atKey) {
            _restart();
            _shape = PageShape::NoList;
        } else if (_inList && _depth == kListDepth && _wanted) {
            _wanted = _element(make());
        }
        return true;
    }

    // Depth is counted before anything else, so the limit also covers the inside of an element
    // being built. At depth 1 only an object can be a page. At depth 2 under the key, a fresh
    // value starts over through restart. At depth 3 inside a wanted list, a new builder begins an
    // element tree.
    template <class Forward>
    bool open(bool isList, Forward forward) {
        if (++_depth > kMaxJsonDepth) {
            _shape = PageShape::NotAnObject;
            return false;
        }
        if (_builder)
            return forward(*_builder);
        if (_depth == 1) {
            _shape = isList ? PageShape::NotAnObject : PageShape::NoList;
            return !isList;
        }
        if (_depth == kListDepth && _atKey) {
            _restart();
            _wanted = true;
            _inList = isList;
            _shape = isList ? PageShape::List : PageShape::NoList;
        } else if (_inList && _depth == kElementDepth && _wanted) {
            _tree = Json();
            _builder.emplace(_tree, false);
            return forward(*_builder);
        }
        return true;
    }

    // depth is the level being closed, taken before the decrement. Closing depth 3 with a builder
    // ends one element: the builder is dropped, then element gets the finished tree, and its
    // answer decides whether later elements are built.
    template <class Forward>
    bool close(Forward forward) {
        const int depth = _depth--;
        if (!_builder) {
            if (depth == kListDepth)
                _inList = false;
            return true;
        }
        const bool done = forward(*_builder);
        if (depth == kElementDepth) {
            _builder.reset();
            _wanted = _element(_tree);
            _tree = Json();
        }
        return done;
    }

    std::string_view _key;
    const std::function<void()>& _restart;
    const std::function<bool(const Json&)>& _element;
    PageShape _shape = PageShape::NotAnObject;
    int _depth = 0;
    bool _atKey = false;   // the top object's latest key is the list's
    bool _inList = false;  // inside the list under that key
    // Once element returns false, later elements are parsed but not built. It is reset to true
    // when the key comes again.
    bool _wanted = true;
    Json _tree;
    std::optional<ElementBuilder> _builder;  // while an element that is a list or object is read
};

thread_local SharedTexts* currentTexts = nullptr;

}  // namespace

// Pushes onto this thread's stack, and the destructor pops it. Instances must therefore end in
// reverse order on the thread that made them.
SharedTexts::SharedTexts() : _outer(currentTexts) {
    currentTexts = this;
}

SharedTexts::~SharedTexts() {
    currentTexts = _outer;
}

// When an equal text was met before, the stored QString is returned, so both share one buffer
// through Qt's implicit sharing. With no instance on the thread, the text simply passes through.
QString SharedTexts::shared(QString text) {
    if (currentTexts == nullptr)
        return text;
    const auto met = currentTexts->_texts.constFind(text);
    if (met != currentTexts->_texts.constEnd())
        return *met;
    currentTexts->_texts.insert(text);
    return text;
}

PageShape walkListInPage(const QByteArray& utf8, std::string_view key, const std::function<void()>& restart,
                         const std::function<bool(const Json&)>& element) {
    ListWalker walker(key, restart, element);
    if (!Json::sax_parse(utf8.constBegin(), utf8.constEnd(), &walker))
        return PageShape::NotAnObject;
    return walker.shape();
}

}  // namespace kestrova
