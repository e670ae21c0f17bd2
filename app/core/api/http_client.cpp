#include "core/api/http_client.h"

#include "core/worker.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <qcoro6/qcoro/qcoronetworkreply.h>
#include <qcoro6/qcoro/qcorosignal.h>

namespace kestrova {

QNetworkAccessManager& networkAccess() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        // A request that comes while the program ends finds no manager, rather than a new one
        // that nothing would ever delete.
        if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown())
            throw std::runtime_error("The network is closed: the program is ending");
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return *manager;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) {
        return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& [key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            existing = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

TransportError::TransportError(TransportErrorKind kind, QString description, HttpRequest request,
                               std::optional<HttpResponse> response, bool unanswered)
    : std::runtime_error(description.toStdString()),
      _kind(kind),
      _description(std::move(description)),
      _request(std::move(request)),
      _response(std::move(response)),
      _unanswered(unanswered) {}

QCoro::Task<> HttpInterceptor::onRequest(HttpRequest&, const HttpClient&) {
    co_return;
}

QCoro::Task<> HttpInterceptor::onError(const TransportError&) {
    co_return;
}

HttpClient::HttpClient(QString baseUrl) : _baseUrl(std::move(baseUrl)) {}

HttpClient::~HttpClient() {
    if (_inFlight)
        _inFlight->abort();
}

QUrl HttpClient::urlFor(const HttpRequest& request) const {
    QUrl url(_baseUrl + request.path);
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    return url;
}

void HttpClient::addInterceptor(std::unique_ptr<HttpInterceptor> interceptor) {
    _interceptors.push_back(std::move(interceptor));
}

void HttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive) {
    _connectTimeout = connect;
    _receiveTimeout = receive;
}

void HttpClient::setTls(QSslConfiguration configuration, QList<QSslError::SslError> acceptedErrors) {
    _tls = std::move(configuration);
    _acceptedSslErrors = std::move(acceptedErrors);
}

namespace {

HttpRequest requestOf(QByteArray method, const QString& path, std::optional<Json> body = std::nullopt) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = path;
    request.body = std::move(body);
    return request;
}

}  // namespace

QCoro::Task<HttpResponse> HttpClient::get(const QString& path, const QUrlQuery& query) {
    HttpRequest request = requestOf("GET", path);
    request.query = query;
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(const QString& path, const Json& body) {
    co_return co_await send(requestOf("POST", path, body));
}

QCoro::Task<HttpResponse> HttpClient::put(const QString& path, const Json& body) {
    co_return co_await send(requestOf("PUT", path, body));
}

QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, const Json& body) {
    co_return co_await send(requestOf("PATCH", path, body));
}

QCoro::Task<HttpResponse> HttpClient::remove(const QString& path) {
    co_return co_await send(requestOf("DELETE", path));
}

void HttpClient::cancel() {
    _cancelled = true;
    if (_inFlight)
        _inFlight->abort();
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    // JSON unless the request asks for something else.
    if (request.header("Content-Type").isEmpty())
        request.setHeader("Content-Type", "application/json");
    if (request.header("Accept").isEmpty())
        request.setHeader("Accept", "application/json");
    for (const auto& interceptor : _interceptors)
        co_await interceptor->onRequest(request, *this);
    co_return co_await perform(request);
}

QCoro::Task<> HttpClient::fail(const TransportError& error) {
    for (const auto& interceptor : _interceptors)
        co_await interceptor->onError(error);
    throw error;
}

namespace {

TransportErrorKind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
            return TransportErrorKind::BadCertificate;
        case QNetworkReply::OperationCanceledError:
            return TransportErrorKind::Cancel;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
            return TransportErrorKind::ConnectionError;
        default:
            return TransportErrorKind::Unknown;
    }
}

bool declaresJson(const QByteArray& contentType) {
    const QByteArray type = contentType.toLower();
    return type.startsWith("application/json") || type.contains("+json");
}

}  // namespace

HttpResponse responseOf(int status, const QByteArray& contentType, QByteArray body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    if (declaresJson(contentType)) {
        // Moved, not copied: copying a JSON value recurses into it.
        if (std::optional<Json> parsed = parseJson(response.body)) {
            response.isJson = true;
            response.data = std::move(*parsed);
        }
    }
    return response;
}

QCoro::Task<HttpResponse> HttpClient::perform(const HttpRequest& request) {
    const QUrl url = urlFor(request);
    QNetworkRequest networkRequest(url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // Qt re-sends every header, and with 307/308 the body, on a redirected request: a token,
    // a password or personal data must not follow one to another origin, and another origin's
    // reply must not pass for the back end's.
    const bool sameOriginOnly = _sameOriginRedirectsOnly || !request.header("Authorization").isEmpty();
    if (sameOriginOnly)
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::UserVerifiedRedirectPolicy);
    if (_tls)
        networkRequest.setSslConfiguration(*_tls);
    const QByteArray body = request.body ? QByteArray::fromStdString(request.body->dump()) : QByteArray();

    QNetworkReply* reply = networkAccess().sendCustomRequest(networkRequest, request.method, body);
    _inFlight = reply;
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply,
                                                                         [](QNetworkReply* r) { r->deleteLater(); });

    std::optional<TransportErrorKind> timedOut;
    bool tooLarge = false;
    bool headersIn = false;
    bool sent = false;                   // the request went out: from now on the peer may act on it
    std::optional<int> refusedRedirect;  // the status of a redirect that was not followed
    const qint64 maxBody = _maxBodyBytes;
    if (maxBody > 0) {
        // Qt stops reading from the network once this much waits unread: a flood stays out of
        // memory even while the check below has not run yet.
        reply->setReadBufferSize(maxBody + 1);
    }
    const auto checkSize = [&](qint64 size) {
        if (maxBody > 0 && size > maxBody && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer receiveTimer;
    receiveTimer.setSingleShot(true);
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    // Qt tells when a request went out only when it carries a body, and when a new TLS session is
    // set up. A request it puts on a connection already open starts none: it is connected from the
    // start, so the wait for its answer runs from the start until a new connection shows.
    bool newConnection = false;
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &receiveTimer, [&] {
        newConnection = true;
        if (!sent)
            receiveTimer.stop();
    });
    QObject::connect(&connectTimer, &QTimer::timeout, reply, [&] {
        if (!newConnection)
            return;
        // Over TLS nothing went out before the session was set up; over plain HTTP Qt does not say
        // whether the request went, so the peer may have it.
        if (!tls)
            sent = true;
        timedOut = TransportErrorKind::ConnectionTimeout;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::encrypted, &connectTimer, [&] {
        sent = true;
        connectTimer.stop();
        receiveTimer.start(_receiveTimeout);
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, reply, [&] {
        timedOut = TransportErrorKind::ReceiveTimeout;
        reply->abort();
    });
    // A peer that keeps each wait short can still drag a reply out for ever.
    QObject::connect(&deadlineTimer, &QTimer::timeout, reply, [&] {
        timedOut = sent || headersIn || !newConnection ? TransportErrorKind::ReceiveTimeout
                                                       : TransportErrorKind::ConnectionTimeout;
        reply->abort();
    });
    // Connected once the request goes out; a peer that then thinks long is late, not unreachable.
    QObject::connect(reply, &QNetworkReply::uploadProgress, &connectTimer, [&](qint64 bytesSent, qint64) {
        // Sending takes the time it takes: only the wait for the answer is limited.
        if (bytesSent > 0)
            connectTimer.stop();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, [&] {
        sent = true;
        connectTimer.stop();
        receiveTimer.start(_receiveTimeout);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectTimer, [&] {
        headersIn = true;
        sent = true;
        connectTimer.stop();
        receiveTimer.start(_receiveTimeout);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            checkSize(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64 received, qint64) { checkSize(received); });
    QObject::connect(reply, &QNetworkReply::readyRead, &receiveTimer, [&] {
        if (receiveTimer.isActive())
            receiveTimer.start(_receiveTimeout);
        // Progress reports are throttled; this runs on every piece.
        checkSize(reply->bytesAvailable());
    });
    bool redirected = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&redirected] { redirected = true; });
    if (sameOriginOnly) {
        QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
            if (sameOrigin(url, target)) {
                emit reply->redirectAllowed();
                return;
            }
            refusedRedirect = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->abort();
        });
    }
    const QList<QSslError::SslError> accepted = _acceptedSslErrors;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, accepted](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            if (!accepted.contains(error.error()))
                return;
        reply->ignoreSslErrors(errors);
    });
    connectTimer.start(_connectTimeout);
    receiveTimer.start(_receiveTimeout);
    if (_deadline.count() > 0)
        deadlineTimer.start(_deadline);

    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    connectTimer.stop();
    receiveTimer.stop();
    deadlineTimer.stop();
    _inFlight = nullptr;

    std::optional<TransportError> failure;
    HttpResponse response;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge) {
        failure.emplace(TransportErrorKind::Unknown,
                        QStringLiteral("reply body larger than %1 bytes").arg(_maxBodyBytes), request);
    } else if (refusedRedirect) {
        HttpResponse redirect;
        redirect.status = *refusedRedirect;
        failure.emplace(TransportErrorKind::BadResponse,
                        QStringLiteral("HTTP %1: redirect to another origin not followed").arg(redirect.status),
                        request, redirect);
    } else if (timedOut) {
        failure.emplace(*timedOut, reply->errorString(), request, std::nullopt, sent || !newConnection);
    } else if (_cancelled) {
        failure.emplace(TransportErrorKind::Cancel, QStringLiteral("cancelled"), request);
    } else if (!statusAttribute.isValid()) {
        // A connection that the peer closed was made: over plain HTTP the request may have gone on it.
        const bool mayHaveGone =
            sent || !newConnection || (!tls && reply->error() == QNetworkReply::RemoteHostClosedError);
        failure.emplace(kindOf(reply->error()), reply->errorString(), request, std::nullopt, mayHaveGone);
    } else {
        QByteArray contentType = reply->rawHeader("Content-Type");
        // After a redirect Qt may have joined each hop's headers with ", " (it depends on whether a
        // hop's headers reached the reply before the next request went): the last is this reply's.
        if (redirected)
            contentType = contentType.sliced(contentType.lastIndexOf(',') + 1).trimmed();
        const int status = statusAttribute.toInt();
        QByteArray body = reply->readAll();
        if (request.options.contains(QStringLiteral("jsonAsText")) && status >= 200 && status <= 299) {
            // The caller reads the text in one pass (a long list straight into records), never as a
            // whole tree. Only JSON is handed over: any other body reads as no document. A failure's
            // body is still read here: its error text is in it.
            response.status = status;
            if (declaresJson(contentType))
                response.body = std::move(body);
        } else if (body.size() >= kParseOnWorkerBytes) {
            // Reading a document this size takes the main thread long enough to freeze the window.
            auto parse = [status, contentType, body = std::move(body)]() mutable {
                return responseOf(status, contentType, std::move(body));
            };
            response = co_await onWorker(std::move(parse));
        } else {
            response = responseOf(status, contentType, std::move(body));
        }
        if (response.status < 200 || response.status > 299)
            failure.emplace(TransportErrorKind::BadResponse, QStringLiteral("HTTP %1").arg(response.status), request,
                            std::move(response));
    }
    if (failure)
        co_await fail(*failure);
    co_return response;
}

}  // namespace kestrova
