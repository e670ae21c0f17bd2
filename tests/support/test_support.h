#pragma once

#include "core/error_presenter.h"
#include "core/json.h"
#include "main.h"

#include <QByteArray>
#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QWidget;

namespace kestrova {
class AppServices;
class Clock;
class InMemoryCredentialStore;
}  // namespace kestrova

namespace kestrova::testing {

class FakeBackend;

// Notes "frame" in `entries` when the first frame is painted into `window` on screen, once, so
// that a test can tell what happened before that frame and what after.
class FirstFrameJournal : public QObject {
public:
    FirstFrameJournal(QWidget& window, QStringList& entries);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& _window;
    QStringList& _entries;
    bool _framed = false;
};

// Collects the console lines written while it lives (and still lets them through).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return _lines; }
    bool contains(const QString& line) const { return _lines.contains(line); }
    bool containsText(const QString& part) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QStringList _lines;
    QtMessageHandler _previous;
};

// Takes the failures that the layers below the UI hand to the error presenter while it lives, in
// place of the UI's snack bars.
class RecordingErrorPresenter : public ErrorPresenter {
public:
    struct Presented {
        QPointer<QObject> context;
        QString text;
        bool requestFailure;
    };

    RecordingErrorPresenter() : _previous(ErrorPresenter::installed()) { install(this); }
    ~RecordingErrorPresenter() override { install(_previous); }
    RecordingErrorPresenter(const RecordingErrorPresenter&) = delete;
    RecordingErrorPresenter& operator=(const RecordingErrorPresenter&) = delete;

    void presentRequestFailure(QObject* context, const QString& text) override {
        presented.append({context, text, true});
    }
    void presentFailure(QObject* context, const QString& text) override { presented.append({context, text, false}); }

    QList<Presented> presented;

private:
    ErrorPresenter* _previous;
};

// JSON for QCOMPARE, which cannot take Json values directly: compare the texts.
inline QString dumped(const Json& value) {
    return QString::fromStdString(value.dump());
}

// Under scripts/test the headless services (display, keyring, tray) are there for sure; a test
// that needs one fails without it there and skips elsewhere.
bool servicesRequired();

// Fresh services for one test: the preferences in "<folder>/kestrova/preferences.json" (as the app
// keeps them under its config folder), an in-memory credential store, the heroes' file that ships.
// `linkClock` drives the real-time link's timers (the system clock when none); with it, the
// back-off's waits are whole, without their random part.
std::unique_ptr<AppServices> makeServices(const QString& folder, Clock* linkClock = nullptr);
// The app's entry point over the same stores: the main window's services from makeServices, the
// overlay's place beside their preferences.
WindowStart windowStartIn(const QString& folder);
// Lets the requests that views left under way finish (the lobby's entry, say) before `services`
// go: a task still waiting on a reply when the program ends is never freed. Empties the router
// first and stops the push stream, which never ends by itself.
void settleRequests(AppServices& services);
// The requests the app has handed to the network and not yet seen answered, those whose path
// holds `pathPart` when given. A tick or a press starts its request before it returns (the token is
// held once signed in), so right after one this tells whether it asked anything.
int requestsUnderWay(const QString& pathPart = {});
// Every frame `backend` sent so far has reached the real-time link's listeners: frames keep their
// order, and a listener added now hears a sentinel frame after the others heard every earlier one.
void awaitFramesHeard(AppServices& services, FakeBackend& backend);
// Starts `backend` and sends the API's calls to it from now on.
void startBackendForApi(FakeBackend& backend);
// The in-memory credential store of services from makeServices.
InMemoryCredentialStore& credentialsOf(const AppServices& services);

// A loopback port free now that the system never hands out to a program asking for any port, for
// a test that names a port the app binds later: a port freed after a probe may go to the next test
// program's server meanwhile. Below the system's range for such ports; 0 when none is free.
int portOutsideTheAnyPortRange();

// Where the test programs and the built tools are.
QString buildDir();
QString sourceDir();

}  // namespace kestrova::testing
