#pragma once

#include <QString>

class QObject;

namespace kestrova {

// Shows the player a failure on the view that asked for the work. Code below the UI reports its
// failures here and never shows anything itself; the UI installs the one presenter, which reads
// `context` (the view it handed to a repository or client) as it sees fit.
class ErrorPresenter {
public:
    virtual ~ErrorPresenter() = default;

    // A request the back end or the network failed: the server's error text, else the failure's.
    virtual void presentRequestFailure(QObject* context, const QString& text) = 0;
    // A failure found on this side (a wait that ran out, a reply that cannot be used).
    virtual void presentFailure(QObject* context, const QString& text) = 0;

    // The presenter in use; none until the UI installs one (the failure is then only logged).
    static ErrorPresenter* installed();
    static void install(ErrorPresenter* presenter);
};

// Hands a failure to the installed presenter; logged instead when there is no view or presenter.
void presentRequestFailure(QObject* context, const QString& text);
void presentFailure(QObject* context, const QString& text);

}  // namespace kestrova
