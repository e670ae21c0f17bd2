#include "test_support.h"

#include "app_services.h"
#include "backstop.h"
#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"
#include "wait.h"
#include "widgets/text_label.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QFile>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <QtGlobal>

namespace kestrova::testing {

FirstFrameJournal::FirstFrameJournal(QWidget& window, QStringList& entries) : _window(window), _entries(entries) {
    window.installEventFilter(this);
}

bool FirstFrameJournal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &_window && event->type() == QEvent::Paint && !_framed && _window.windowHandle() != nullptr &&
        _window.windowHandle()->isExposed()) {
        _framed = true;
        _entries << QStringLiteral("frame");
    }
    return false;
}

namespace {
LogCapture* active = nullptr;

// No label that a test shows reads its text as markup unless its rich text was asked for through
// LabelOptions (and so stands in scripts/check_plain_text's list): a label set to rich text, or one
// left to guess that is given text that looks like markup (a hostile name, say), stops the test at
// once, naming it. Plain literals in a guessing label (the tests' own stand-ins) pass.
class PlainTextGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(watched))
                check(label);
        return false;
    }

private:
    static void check(const QLabel* label) {
        // Qt's own labels (tool tips among them) are not ours to judge; ours have no meta-object of
        // their own or one in our namespace.
        const QByteArray type = label->metaObject()->className();
        if (type != "QLabel" && !type.startsWith("kestrova::"))
            return;
        if (label->textFormat() == Qt::PlainText || label->property(kRichTextProperty).toBool())
            return;
        if (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()))
            return;
        qFatal("A label reads its text as markup without asking for rich text: \"%s\" (%s in %s)",
               qPrintable(label->text().left(80)), qPrintable(label->objectName()),
               label->parent() != nullptr ? label->parent()->metaObject()->className() : "no parent");
    }
};

void installPlainTextGuard() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QCoreApplication::instance()->installEventFilter(new PlainTextGuard(QCoreApplication::instance()));
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installPlainTextGuard)

LogCapture::LogCapture() : _previous(qInstallMessageHandler(&LogCapture::handler)) {
    active = this;
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(_previous);
    active = nullptr;
}

bool LogCapture::containsText(const QString& part) const {
    for (const QString& line : _lines)
        if (line.contains(part))
            return true;
    return false;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (active == nullptr)
        return;
    active->_lines.append(message);
    if (active->_previous)
        active->_previous(type, context, message);
}

namespace {
QString preferencesIn(const QString& folder) {
    return folder + QStringLiteral("/kestrova/preferences.json");
}
}  // namespace

WindowStart windowStartIn(const QString& folder) {
    return {[folder] { return makeServices(folder); }, preferencesIn(folder)};
}

std::unique_ptr<AppServices> makeServices(const QString& folder, Clock* linkClock) {
    AppServices::Options options;
    options.linkClock = linkClock;
    options.preferencesFile = preferencesIn(folder);
    options.credentials = std::make_unique<InMemoryCredentialStore>();
    auto services = std::make_unique<AppServices>(std::move(options));
    // On a manual clock the back-off's waits are the whole ones, so a test can step to them.
    if (linkClock != nullptr)
        services->webSocket.setJitter([] { return 0.0; });
    return services;
}

void settleRequests(AppServices& services) {
    // The pages first, so that none starts another request meanwhile.
    testing::waitFor(services.router.replaceAll({}));
    services.ntfy.stopListening();
    QDeadlineTimer backstop(kBackstopMs);
    const auto underWay = [] {
        const QList<QNetworkReply*> replies = networkAccess().findChildren<QNetworkReply*>();
        return std::any_of(replies.begin(), replies.end(), [](QNetworkReply* reply) { return !reply->isFinished(); });
    };
    // A request on its way to the network (its token being read) has no reply yet: quiet means
    // several turns of the event loop without one.
    for (int quiet = 0; quiet < 20 && !backstop.hasExpired();) {
        // Kept: "quiet" is several turns without a reply; a request still reading its token has none to wait on.
        QTest::qWait(5);
        // An opening of the link still under way waits on its own signal, which a link that goes
        // first never sends.
        quiet = underWay() || services.webSocket.status() == ConnectionStatus::connecting ? 0 : quiet + 1;
    }
}

int requestsUnderWay(const QString& pathPart) {
    const QList<QNetworkReply*> replies = networkAccess().findChildren<QNetworkReply*>();
    return int(std::count_if(replies.begin(), replies.end(), [&pathPart](QNetworkReply* reply) {
        return !reply->isFinished() && reply->url().path().contains(pathPart);
    }));
}

void startBackendForApi(FakeBackend& backend) {
    backend.start();
    AppConfig config = AppConfig::current();
    config.apiBaseUrl = backend.baseUrl();
    AppConfig::override(config);
}

InMemoryCredentialStore& credentialsOf(const AppServices& services) {
    return dynamic_cast<InMemoryCredentialStore&>(*services.credentials);
}

bool servicesRequired() {
    return qEnvironmentVariable("KESTROVA_REQUIRE_SERVICES") == QLatin1String("1");
}

QString buildDir() {
    return QStringLiteral(KESTROVA_BUILD_DIR);
}

QString sourceDir() {
    return QStringLiteral(KESTROVA_SOURCE_DIR);
}

void awaitFramesHeard(AppServices& services, FakeBackend& backend) {
    QObject receiver;
    bool heard = false;
    services.webSocket.listen(&receiver, [&heard](const QString& frame) {
        heard = heard || frame.contains(QStringLiteral("testSentinel"));
    });
    backend.sendFrame(QStringLiteral(R"({"event":"testSentinel"})"));
    QTRY_VERIFY_WITH_TIMEOUT(heard, kBackstopMs);
}

int portOutsideTheAnyPortRange() {
    int lowest = 32768;  // the usual start of the range
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const int read = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt();
        if (read > 0)
            lowest = read;
    }
    const int first = 10000;
    if (lowest <= first + 1)
        return 0;
    // A random start: test programs running at once seldom probe the same port.
    const int span = lowest - first;
    const int start = int(QRandomGenerator::global()->bounded(span));
    for (int i = 0; i < span; ++i) {
        const int port = first + (start + i) % span;
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
    return 0;
}

}  // namespace kestrova::testing
