#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace kestrova {

// The one long-lived network access manager of the process (QCoro must not see one destroyed
// right after its reply finishes).
QNetworkAccessManager& networkAccess();

// Whether two addresses share scheme, host and port (the default port of the scheme when none
// is given).
bool sameOrigin(const QUrl& a, const QUrl& b);

struct HttpRequest {
    QByteArray method = "GET";
    QString path;  // below the client's base address, starting and ending with "/"
    QUrlQuery query;
    std::optional<Json> body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // "withNoToken": the interceptors add no token; "jsonAsText": a JSON body comes back as its text
    QSet<QString> options;

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    bool isJson = false;
    Json data;  // the decoded body when the reply declares JSON

    // The body: its JSON when it is JSON, else its text.
    Json json() const { return isJson ? data : Json(body.toStdString()); }
};

// A reply as the client keeps it: the body's JSON is read when the content type declares JSON
// ("application/json", or any "+json" type) and the body parses; otherwise only the raw body.
HttpResponse responseOf(int status, const QByteArray& contentType, QByteArray body);

enum class TransportErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancel,
    ConnectionError,
    Unknown,
};

// A failed request: the kind, the reply for a bad status, and the request it came from.
class TransportError : public std::runtime_error {
public:
    TransportError(TransportErrorKind kind, QString description, HttpRequest request,
                   std::optional<HttpResponse> response = std::nullopt, bool unanswered = false);

    TransportErrorKind kind() const { return _kind; }
    const std::optional<HttpResponse>& response() const { return _response; }
    const HttpRequest& request() const { return _request; }
    const QString& description() const { return _description; }
    // The request had gone out and no answer came (time-out, connection lost): the peer may have
    // carried it out.
    bool unanswered() const { return _unanswered; }

private:
    TransportErrorKind _kind;
    QString _description;
    HttpRequest _request;
    std::optional<HttpResponse> _response;
    bool _unanswered = false;
};

class HttpClient;

// Sees every request before it goes and every failure before the caller does.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    virtual QCoro::Task<> onRequest(HttpRequest& request, const HttpClient& client);
    virtual QCoro::Task<> onError(const TransportError& error);
};

// A client for one base address. Connect time-out: until the request is on its way (the
// connection, and TLS, made); receive time-out, from then on: the longest wait for the reply's
// headers and then for each next piece of its body; no limit to the sending itself; deadline: the
// longest the whole request may take. A reply is a success when its status is 2xx; anything else
// fails with TransportError after the interceptors have seen it. A request that carries "Authorization",
// or any request of a client set to same-origin redirects, follows redirects only within its
// own origin; a redirect elsewhere fails as the bad-status reply it is.
class HttpClient {
public:
    explicit HttpClient(QString baseUrl);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const QString& baseUrl() const { return _baseUrl; }
    QUrl urlFor(const HttpRequest& request) const;

    void addInterceptor(std::unique_ptr<HttpInterceptor> interceptor);
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);
    // The longest a request may take from start to end, however the peer paces it (0: no limit).
    void setDeadline(std::chrono::milliseconds deadline) { _deadline = deadline; }
    // The largest body it takes; a larger reply fails before it is all read (0: no limit).
    void setMaxBodyBytes(qint64 bytes) { _maxBodyBytes = bytes; }
    // Every request follows redirects only within its own origin, whatever it carries.
    void setSameOriginRedirectsOnly(bool only) { _sameOriginRedirectsOnly = only; }
    // Its own TLS trust, with the certificate errors it may accept (and no others).
    void setTls(QSslConfiguration configuration, QList<QSslError::SslError> acceptedErrors);

    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> get(const QString& path, const QUrlQuery& query = {});
    QCoro::Task<HttpResponse> post(const QString& path, const Json& body = Json::object());
    QCoro::Task<HttpResponse> put(const QString& path, const Json& body);
    QCoro::Task<HttpResponse> patch(const QString& path, const Json& body);
    QCoro::Task<HttpResponse> remove(const QString& path);

    // Aborts the request in flight; it fails as cancelled.
    void cancel();

private:
    QCoro::Task<HttpResponse> perform(const HttpRequest& request);
    QCoro::Task<> fail(const TransportError& error);

    QString _baseUrl;
    std::vector<std::unique_ptr<HttpInterceptor>> _interceptors;
    std::chrono::milliseconds _connectTimeout{10000};
    std::chrono::milliseconds _receiveTimeout{30000};
    std::chrono::milliseconds _deadline{0};
    qint64 _maxBodyBytes = 0;
    bool _sameOriginRedirectsOnly = false;
    std::optional<QSslConfiguration> _tls;
    QList<QSslError::SslError> _acceptedSslErrors;
    QPointer<QNetworkReply> _inFlight;
    bool _cancelled = false;
};

}  // namespace kestrova
