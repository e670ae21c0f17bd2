#include "services/error_reporter.h"

#include "models/api/account.h"

#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/package_info.h"

#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QUuid>

namespace kestrova {

namespace {
ErrorReporter*& installedReporter() {
    static ErrorReporter* reporter = nullptr;
    return reporter;
}
}  // namespace


using namespace std::chrono_literals;

Dsn Dsn::parse(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw DsnError("DSN: not an address with a host");
    if (url.scheme() != QLatin1String("https"))
        throw DsnError("DSN: the address must start with https://");
    static const QRegularExpression publicKey(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (!publicKey.match(url.userName()).hasMatch())
        throw DsnError("DSN: the public key must be 32 hexadecimal digits");
    if (!url.password().isEmpty())
        throw DsnError("DSN: only the public key goes before the host");
    static const QRegularExpression projectPath(QStringLiteral("^/([0-9]+)$"));
    const QRegularExpressionMatch project = projectPath.match(url.path());
    if (!project.hasMatch() || url.hasQuery() || url.hasFragment())
        throw DsnError("DSN: the path must be the project number alone");
    return {url.userName(), url.host(), url.port(), project.captured(1)};
}

QUrl Dsn::storeUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/api/%1/store/").arg(projectId));
    return url;
}

ErrorReporterOptions ErrorReporterOptions::defaults() {
    ErrorReporterOptions options;
    options.dsn = AppConfig::current().dsn;
    const PackageInfo& package = PackageInfo::current();
    options.release = package.appName + QLatin1Char('@') + package.version + QLatin1Char('+') + package.buildNumber;
    return options;
}

namespace {

const QString kRedacted = QStringLiteral("[redacted]");

// Whether a key names a secret or personal data: compared in lower case without "_" and "-".
bool isSecretKey(const QString& key) {
    static const QStringList kParts = {
        QStringLiteral("token"),    QStringLiteral("password"),
        QStringLiteral("passwd"),   QStringLiteral("senha"),
        QStringLiteral("secret"),   QStringLiteral("authorization"),
        QStringLiteral("apikey"),   QStringLiteral("email"),
        QStringLiteral("fullname"), QStringLiteral("firstname"),
        QStringLiteral("lastname"), QStringLiteral("documentnumber"),
        QStringLiteral("cpf"),      QStringLiteral("pixkey"),
        QStringLiteral("chavepix"), QStringLiteral("phone"),
        QStringLiteral("celular"),  QStringLiteral("birthdate"),
        QStringLiteral("authcode"), QStringLiteral("providersessionid"),
    };
    QString folded = key.toLower();
    folded.remove(QLatin1Char('_')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    for (const QString& part : kParts)
        if (folded.contains(part))
            return true;
    return false;
}

// Where the value that starts at `from` ends: a quoted value (also one whose quotes are escaped,
// as in JSON inside a text) at its closing quote, which stays; any other value where a query,
// header or JSON value would end. Returns {start of the value, end of the value}.
std::pair<qsizetype, qsizetype> valueAt(const QString& text, qsizetype from, QChar separator) {
    const qsizetype size = text.size();
    if (from < size && (text[from] == QLatin1Char('"') || text[from] == QLatin1Char('\''))) {
        const QChar quote = text[from];
        qsizetype end = from + 1;
        while (end < size && text[end] != quote)
            end += text[end] == QLatin1Char('\\') ? 2 : 1;
        return {from + 1, qMin(end, size)};
    }
    if (from + 1 < size && text[from] == QLatin1Char('\\') && text[from + 1] == QLatin1Char('"')) {
        const qsizetype end = text.indexOf(QStringLiteral("\\\""), from + 2);
        return {from + 2, end < 0 ? size : end};
    }
    // "key=value" is a query or form: its value ends at a blank. "key: value" is a header or a
    // line of text: its value runs to the end of the line.
    qsizetype end = from;
    while (end < size) {
        const QChar c = text[end];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('"') || c == QLatin1Char(',') ||
            c == QLatin1Char(';') || c == QLatin1Char('}') || c == QLatin1Char(']') ||
            (separator == QLatin1Char('=') && (c.isSpace() || c == QLatin1Char('&'))))
            break;
        ++end;
    }
    while (end > from && text[end - 1].isSpace())
        --end;
    return {from, end};
}

// "key": "value", key=value, key: value and their escaped forms: the whole value goes.
QString redactNamedValues(const QString& text) {
    // A key starts where no key character precedes it, so each key is tried once.
    static const QRegularExpression namedKey(
        QStringLiteral("(?<![\\w-])([\\w-]+(?: [\\w-]+)?)(?:\\\\?[\"'])?[ \\t]*([:=])[ \\t]*"));
    QString out;
    qsizetype done = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch match = namedKey.match(text, at);
        if (!match.hasMatch())
            break;
        if (!isSecretKey(match.captured(1))) {
            at = match.capturedEnd(1);
            continue;
        }
        const auto [start, end] = valueAt(text, match.capturedEnd(), match.captured(2).at(0));
        if (end <= start) {
            at = match.capturedEnd();
            continue;
        }
        out += QStringView(text).mid(done, start - done);
        out += kRedacted;
        done = end;
        at = end;
    }
    out += QStringView(text).mid(done);
    return out;
}

}  // namespace

QString redactSecrets(QString text) {
    text = redactNamedValues(text);
    static const QRegularExpression schemeValue(QStringLiteral("\\b(token|bearer)(\\s+)[A-Za-z0-9._~+/=-]{16,}"),
                                                QRegularExpression::CaseInsensitiveOption);
    text.replace(schemeValue, QStringLiteral("\\1\\2[redacted]"));
    // Personal data that can stand anywhere in a message, named or not: e-mail addresses, CPF
    // numbers with or without their dots and dash, and phone numbers (these three are also what
    // a PIX key can be here).
    static const QRegularExpression email(
        QStringLiteral("(?<![\\w.%+-])[\\w.%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression cpf(QStringLiteral("(?<!\\d)\\d{3}\\.?\\d{3}\\.?\\d{3}-?\\d{2}(?!\\d)"));
    // Written as people write them: "+55 11 91234-5678", "(11) 91234-5678", "11 91234-5678"; as
    // eleven bare digits they are already gone with the CPF numbers.
    static const QRegularExpression phone(QStringLiteral(
        "(?<![\\d+])(?:\\+55[ -]?\\(?\\d{2}\\)?[ -]?9?\\d{4}[ -]?\\d{4}|\\(\\d{2}\\)[ -]?9?\\d{4}[ -]?\\d{4}|"
        "\\d{2} 9\\d{4}-\\d{4})(?!\\d)"));
    text.replace(email, kRedacted);
    text.replace(cpf, kRedacted);
    text.replace(phone, kRedacted);
    return text;
}

// What the sends in flight share with the reporter; they may outlive it.
struct ErrorReporter::Shared {
    int inFlight = 0;
    std::optional<QSslConfiguration> tls;
};

ErrorReporter::ErrorReporter(ErrorReporterOptions options, QObject* parent)
    : QObject(parent), _options(std::move(options)), _shared(std::make_shared<Shared>()) {
    if (!_options.dsn.trimmed().isEmpty())
        _dsn = Dsn::parse(_options.dsn);
}

ErrorReporter::~ErrorReporter() {
    if (_installed) {
        setErrorReportHandler({});
        installedReporter() = nullptr;
    }
}

void ErrorReporter::install() {
    const QPointer<ErrorReporter> self(this);
    setErrorReportHandler([self](const QString& message, const QString& where) {
        if (self)
            self->captureError(message, where);
    });
    _installed = true;
    installedReporter() = this;
}

ErrorReporter* ErrorReporter::installed() {
    return installedReporter();
}

void ErrorReporter::setUserOf(const std::optional<Account>& account) {
    ErrorReporter* reporter = installed();
    if (reporter == nullptr)
        return;
    if (account && account->id())
        reporter->setUser({.id = QString::number(*account->id()),
                           .username = account->username().value_or(QString()),
                           .email = account->email().value_or(QString())});
    else
        reporter->clearUser();
}

void ErrorReporter::setUser(const ReportUser& user) {
    _user = user;
}

void ErrorReporter::clearUser() {
    _user.reset();
}

void ErrorReporter::setTrustedRoots(const QList<QSslCertificate>& roots) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(roots);
    _shared->tls = tls;
}

Json ErrorReporter::eventFor(const QString& message, const QString& where, const QString& eventId) const {
    const std::string text = redactSecrets(message).toStdString();
    Json exception = Json::object();
    exception["type"] = redactSecrets(where).toStdString();
    exception["value"] = text;
    Json event = Json::object();
    event["event_id"] = eventId.toStdString();
    event["timestamp"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    event["platform"] = "native";
    event["level"] = "error";
    event["logger"] = "kestrova";
    event["release"] = _options.release.toStdString();
    event["message"] = text;
    event["exception"]["values"] = Json::array();
    event["exception"]["values"].push_back(exception);
    if (_user) {
        Json user = Json::object();
        user["id"] = _user->id.toStdString();
        user["username"] = _user->username.toStdString();
        user["email"] = _user->email.toStdString();
        event["user"] = user;
    }
    return event;
}

int ErrorReporter::reportsInFlight() const {
    return _shared->inFlight;
}

QString ErrorReporter::captureError(const QString& message, const QString& where) {
    if (!_dsn)
        return {};
    if (_shared->inFlight >= kMaxInFlight) {
        logLine(QStringLiteral("Error report dropped: too many reports in flight"));
        return {};
    }
    const QString eventId = QUuid::createUuid().toString(QUuid::Id128);
    post(_shared, _dsn->storeUrl(), _dsn->publicKey, eventFor(message, where, eventId));
    return eventId;
}

QCoro::Task<> ErrorReporter::post(std::shared_ptr<Shared> shared, QUrl storeUrl, QString publicKey, Json event) {
    ++shared->inFlight;
    // Nothing here reports an error: a report about a failed report could only fail again.
    try {
        HttpClient client(storeUrl.adjusted(QUrl::RemovePath).toString());
        client.setTimeouts(10s, 30s);
        client.setSameOriginRedirectsOnly(true);
        if (shared->tls)
            client.setTls(*shared->tls, {});
        HttpRequest request;
        request.method = "POST";
        request.path = storeUrl.path();
        request.body = std::move(event);
        request.setHeader("X-Report-Key", publicKey.toLatin1());
        co_await client.send(std::move(request));
    } catch (...) {
        logLine(QStringLiteral("Error report not sent: ") + describeException(std::current_exception()));
    }
    --shared->inFlight;
}

}  // namespace kestrova
