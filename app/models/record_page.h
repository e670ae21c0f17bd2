#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrova {

// What a page's text holds around its list.
enum class PageShape {
    NotAnObject,  // not JSON (parseJson gives none), or JSON that is not an object
    NoList,       // an object with nothing, or no list, under the list's key
    List,
};

// Reads a JSON text once, by parseJson's rules (the same depth limit, a later duplicate key
// replacing an earlier one), and hands each element of the list under `key` of the top object to
// `element`, in order, as a tree of its own that goes as soon as `element` returns: the whole
// page is never a tree. `element` returns false once it wants no more; the rest of the text is
// still read, since a fault further on makes the whole text no JSON. `restart` is called each
// time `key` comes again at the top: the later value is the one that counts.
PageShape walkListInPage(const QByteArray& utf8, std::string_view key, const std::function<void()>& restart,
                         const std::function<bool(const Json& element)>& element);

// While one lives, the texts that records read on its thread share one copy per distinct text: a
// long list repeats its results, games, score columns and missions in every row.
class SharedTexts {
public:
    SharedTexts();
    ~SharedTexts();
    SharedTexts(const SharedTexts&) = delete;
    SharedTexts& operator=(const SharedTexts&) = delete;

    // The copy already met, or `text` itself (kept for the next time) when one lives on this thread.
    static QString shared(QString text);

private:
    QSet<QString> _texts;
    SharedTexts* _outer;
};

template <class R>
struct RecordPage {
    PageShape shape = PageShape::NotAnObject;
    std::vector<R> records;  // only for a List
};

// What parseJson then recordsFromJson on the page's list would give (the same records, the same
// first failure, thrown), with only one element's tree alive at a time. A failure of the records
// counts only when the text is a page with its list, as when the tree is read first.
template <class R>
RecordPage<R> recordsInPage(const QByteArray& utf8, std::string_view key) {
    RecordPage<R> page;
    std::exception_ptr failure;
    const SharedTexts texts;
    page.shape = walkListInPage(
        utf8, key,
        [&] {
            page.records = {};
            failure = nullptr;
        },
        [&](const Json& element) {
            try {
                page.records.push_back(R::fromJson(element));
                return true;
            } catch (...) {
                failure = std::current_exception();
                page.records = {};
                return false;
            }
        });
    if (page.shape != PageShape::List)
        page.records = {};
    else if (failure)
        std::rethrow_exception(failure);
    return page;
}

}  // namespace kestrova
