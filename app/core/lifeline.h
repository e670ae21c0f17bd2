#pragma once

#include <QObject>
#include <QPointer>

namespace kestrova {

// Taken before an await; after it, true while the object that took it still stands.
class Liveness {
public:
    explicit operator bool() const { return !_anchor.isNull(); }

private:
    friend class Lifeline;
    explicit Liveness(QObject* anchor) : _anchor(anchor) {}
    QPointer<QObject> _anchor;
};

// The one way an object tells its own coroutines, after an await, whether it still stands. It
// ends with its owner (or with itself, as a member), or earlier through end().
class Lifeline {
public:
    explicit Lifeline(QObject* owner);
    ~Lifeline();
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    Liveness liveness() const { return Liveness(_anchor); }
    // Ends it at once: for an object whose destructor wakes its own awaits (an aborted transfer),
    // which must find it gone.
    void end();

private:
    QPointer<QObject> _anchor;
};

}  // namespace kestrova
