#pragma once

#include "core/api/loadable.h"

#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

namespace kestrova {

// The looks of a part whose content comes from the back end, in one stacked layout: the one in
// sight follows where the read of its value stands. A look not given falls back to another
// one: empty to the content, failure to the content (a part that keeps what it had).
class LoadView {
public:
    enum class Look { loading, empty, failure, content };

    struct Looks {
        QWidget* loading = nullptr;
        QWidget* content = nullptr;
        QWidget* empty = nullptr;
        QWidget* failure = nullptr;
    };

    LoadView() = default;
    // Adds the looks to `into`, the loading look first, and shows it.
    LoadView(QStackedLayout* into, Looks looks) : _into(into), _looks(looks) {
        for (QWidget* look : {looks.loading, looks.content, looks.empty, looks.failure})
            if (look != nullptr && into->indexOf(look) < 0)
                into->addWidget(look);
        show(Look::loading);
    }

    // The look of `value`: loading while a read is under way or none has started yet, the
    // failure look after a refused or failed read, the empty look when the value is `isEmpty`.
    template <typename T>
    static Look lookOf(const Loadable<T>& value, bool isEmpty = false) {
        using State = typename Loadable<T>::State;
        switch (value.state()) {
            case State::idle:
            case State::loading:
                return Look::loading;
            case State::refused:
            case State::failed:
                return Look::failure;
            case State::value:
                break;
        }
        return isEmpty ? Look::empty : Look::content;
    }

    template <typename T>
    void show(const Loadable<T>& value, bool isEmpty = false) {
        show(lookOf(value, isEmpty));
    }

    void show(Look look) {
        if (_into == nullptr)
            return;
        QWidget* shown = look == Look::loading   ? _looks.loading
                         : look == Look::empty   ? _looks.empty
                         : look == Look::failure ? _looks.failure
                                                 : _looks.content;
        _into->setCurrentWidget(shown != nullptr ? shown : _looks.content);
    }

private:
    QPointer<QStackedLayout> _into;
    Looks _looks;
};

}  // namespace kestrova
