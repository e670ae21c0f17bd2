// The floor under the battle page's cost per score, for bench_beside_game: the least a Qt program
// on the same display does with the game's posts. On one thread it answers each post at its head,
// adds up the kills in the document and, when they changed, repaints a number the size of the
// battle page's in one window and a small one in a window on top, as the client does, and nothing
// else: no back end, no log. A lower bound, then: the client also sends each score to the back end
// and shows the one the back end sends back. Its windows lie beside the client's, covering none
// of them: the display server draws the parts of a window it shows.
// Usage: qt_score_floor   prints "listening <port>" once it listens on a free loopback port.

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// A number centred in its box, repainted there alone when it changes, from pictures of its ten
// digits drawn once: the cheapest way Qt has to draw large figures (drawn as text, figures of this
// size are filled as paths on every paint).
class Number : public QWidget {
public:
    Number(QWidget* window, const QRect& box, int pixelSize) : QWidget(window), _box(box) {
        QFont font;
        font.setPixelSize(pixelSize);
        font.setBold(true);
        const QFontMetrics metrics(font);
        for (int digit = 0; digit < 10; ++digit) {
            const QString text = QString::number(digit);
            QPixmap& picture = _digits[digit];
            picture = QPixmap(metrics.horizontalAdvance(text), metrics.height());
            picture.fill(kBackground);
            QPainter painter(&picture);
            painter.setPen(Qt::white);
            painter.setFont(font);
            painter.drawText(picture.rect(), Qt::AlignCenter, text);
        }
        resize(window->size());
    }
    void setValue(long value) {
        if (value == _value)
            return;
        _value = value;
        update(_box);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(_box, kBackground);
        const QByteArray text = QByteArray::number(qlonglong(_value));
        int width = 0;
        for (const char digit : text)
            width += _digits[digit - '0'].width();
        int x = _box.center().x() - width / 2;
        const int y = _box.center().y() - _digits[0].height() / 2;
        for (const char digit : text) {
            painter.drawPixmap(x, y, _digits[digit - '0']);
            x += _digits[digit - '0'].width();
        }
    }

private:
    static constexpr QColor kBackground{24, 16, 48};
    QRect _box;
    QPixmap _digits[10];
    long _value = -1;
};

// The sum of every "kills" count in the document: it changes when the player's does.
long killsIn(QByteArrayView body) {
    long total = 0;
    for (qsizetype at = body.indexOf("\"kills\":"); at >= 0; at = body.indexOf("\"kills\":", at + 8))
        total += std::strtol(body.data() + at + 8, nullptr, 10);
    return total;
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the client reaches its display: over the socket, no shared memory.
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    QWidget page;
    page.setGeometry(1300, 400, 600, 200);
    Number pageNumber(&page, QRect(180, 35, 240, 130), 140);
    page.show();
    QWidget overlay(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    overlay.setGeometry(1300, 650, 300, 100);
    Number overlayNumber(&overlay, QRect(20, 30, 120, 60), 56);
    overlay.show();

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::printf("failed to listen\n");
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, buffer = QByteArray()]() mutable {
                buffer += socket->readAll();
                for (;;) {
                    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
                    if (headEnd < 0)
                        return;
                    const qsizetype field = buffer.left(headEnd).indexOf("Content-Length:");
                    const long length = field < 0 ? 0 : std::strtol(buffer.constData() + field + 15, nullptr, 10);
                    const qsizetype whole = headEnd + 4 + length;
                    if (buffer.size() < whole)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                    socket->flush();
                    const long score = 5 * killsIn(QByteArrayView(buffer).sliced(headEnd + 4, length));
                    pageNumber.setValue(score);
                    overlayNumber.setValue(score);
                    buffer.remove(0, whole);
                }
            });
        }
    });
    std::printf("listening %d\n", server.serverPort());
    std::fflush(stdout);
    return QApplication::exec();
}
