#pragma once

#include "core/json.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <qcoro6/qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace kestrova {

class Account;

class DsnError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Where error reports go: "https://<publicKey>@<host>[:port]/<projectId>", the public key being
// 32 hexadecimal digits and the project a number.
struct Dsn {
    QString publicKey;
    QString host;
    int port = -1;
    QString projectId;

    // Throws DsnError saying what is wrong.
    static Dsn parse(const QString& text);
    // The address events are posted to: "https://<host>[:port]/api/<projectId>/store/".
    QUrl storeUrl() const;
};

struct ErrorReporterOptions {
    QString dsn;                    // empty: reporting is off and nothing is ever sent
    double tracesSampleRate = 1.0;  // kept for the settings; this reporter sends no traces
    QString release;                // "<app name>@<version>+<build>"

    static ErrorReporterOptions defaults();
};

// The signed-in user an event is about. Never a token or a password.
struct ReportUser {
    QString id;
    QString username;
    QString email;
};

// Our own small error reporter. Each error becomes one JSON event, posted over HTTPS to the
// DSN's store address with the header "X-Report-Key: <publicKey>":
//   {"event_id": <uuid4, 32 hex digits>, "timestamp": <ISO-8601 UTC with milliseconds>,
//    "platform": "native", "level": "error", "logger": "kestrova", "release": <release>,
//    "message": <text>, "exception": {"values": [{"type": <where>, "value": <text>}]},
//    "user": {"id", "username", "email"} (only while a user is set)}
// Secrets and personal data in the texts are replaced by "[redacted]" (redactSecrets). A send
// that fails is logged and dropped; it never reports itself.
class ErrorReporter : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxInFlight = 8;

    // Throws DsnError for a DSN that is set but malformed.
    explicit ErrorReporter(ErrorReporterOptions options = ErrorReporterOptions::defaults(), QObject* parent = nullptr);
    ~ErrorReporter() override;

    bool isEnabled() const { return _dsn.has_value(); }
    double tracesSampleRate() const { return _options.tracesSampleRate; }

    // Makes this reporter the one the event loop's catch-all reports through, until it goes.
    void install();
    // The installed reporter, if any.
    static ErrorReporter* installed();
    // The signed-in user's scope of the installed reporter: the account's id, username and
    // e-mail, or none.
    static void setUserOf(const std::optional<Account>& account);

    void setUser(const ReportUser& user);
    void clearUser();

    // Sends one event without waiting; its id, or empty when reporting is off or too many sends
    // are still in flight.
    QString captureError(const QString& message, const QString& where);
    // Sends started and not yet answered.
    int reportsInFlight() const;
    // The event captureError would send.
    Json eventFor(const QString& message, const QString& where, const QString& eventId) const;

    // Only these roots are trusted for the report server from now on (tests).
    void setTrustedRoots(const QList<QSslCertificate>& roots);

private:
    struct Shared;
    static QCoro::Task<> post(std::shared_ptr<Shared> shared, QUrl storeUrl, QString publicKey, Json event);

    ErrorReporterOptions _options;
    std::optional<Dsn> _dsn;
    std::optional<ReportUser> _user;
    std::shared_ptr<Shared> _shared;
    bool _installed = false;
};

// Replaces with "[redacted]" the whole value of every named secret or personal value (token,
// password, authorization, e-mail, names, CPF, PIX key, phone, ...) and every e-mail address,
// CPF number and phone number anywhere in the text.
QString redactSecrets(QString text);

}  // namespace kestrova
