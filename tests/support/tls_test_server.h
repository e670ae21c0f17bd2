#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslServer>

namespace kestrova::testing {

// A small HTTPS server on 127.0.0.1 whose certificate (for "rclient") is signed by the test root
// in tests/support/tls. Every request gets `reply` and its raw request text is recorded.
class TlsTestServer : public QObject {
    Q_OBJECT
public:
    explicit TlsTestServer(QByteArray replyBody = "{}", QObject* parent = nullptr);

    quint16 port() const { return _server.serverPort(); }
    QString baseUrl() const;
    const QList<QByteArray>& requests() const { return _requests; }
    void setReplyBody(QByteArray body) { _replyBody = std::move(body); }

private:
    QSslServer _server;
    QByteArray _replyBody;
    QList<QByteArray> _requests;
};

}  // namespace kestrova::testing
