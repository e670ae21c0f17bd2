#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace kestrova::testing {

// A small HTTPS server on 127.0.0.1. By default its certificate (for "rclient") is signed by the
// test root in tests/support/tls; with the loopback certificate it is issued to 127.0.0.1 and
// signed by the loopback test root. Every request is read whole (headers and a Content-Length
// body), recorded as its raw text and answered with `reply`.
class TlsTestServer : public QObject {
    Q_OBJECT
public:
    explicit TlsTestServer(QByteArray replyBody = "{}", QObject* parent = nullptr);

    quint16 port() const { return _server.serverPort(); }
    // Listens on `port` of 127.0.0.1 instead; false when it is taken.
    bool listenOn(quint16 port);
    QString baseUrl() const;
    const QList<QByteArray>& requests() const { return _requests; }
    void setReplyBody(QByteArray body) { _replyBody = std::move(body); }
    void setReplyStatus(int status) { _replyStatus = status; }
    // A header line sent with every reply from now on, e.g. a redirect's Location.
    void addReplyHeader(const QByteArray& name, const QByteArray& value) {
        _extraHeaders += name + ": " + value + "\r\n";
    }

    // From now on the server presents the certificate for 127.0.0.1.
    void useLoopbackCertificate();
    // From now on the server presents `certificate` (with its key).
    void useCertificate(const QSslCertificate& certificate, const QSslKey& key);

    // While on, requests are recorded but not answered until releaseHeld() (a slow peer); a
    // held connection that the client drops is forgotten.
    void setHoldReplies(bool hold) { _hold = hold; }
    int heldCount() const;
    void releaseHeld();
    // The root that the loopback certificate chains to.
    static QByteArray loopbackRootPem();

    // The body of a recorded request (after the blank line).
    static QByteArray bodyOf(const QByteArray& request);

Q_SIGNALS:
    void requestReceived(const QByteArray& request);

private:
    void answer(QSslSocket* socket);

    QSslServer _server;
    bool _hold = false;
    QList<QPointer<QSslSocket>> _held;
    QByteArray _replyBody;
    int _replyStatus = 200;
    QByteArray _extraHeaders;
    QList<QByteArray> _requests;
};

}  // namespace kestrova::testing
