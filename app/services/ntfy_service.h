#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkReply;

namespace kestrova {

class Clock;
class NoticeThrottle;
class ToastNotifier;

// Push notifications of the signed-in user's topic, shown as toasts. The main window's services
// hold one; the lobby starts the listening once it knows the account.
//
// The push server speaks the ntfy subscribe protocol: GET <push server>/<topic>/json streams one
// JSON object a line; lines whose "event" is "message" carry "title" and "message". The stream
// goes to the push server without the session token.
class NtfyService : public QObject {
    Q_OBJECT
public:
    explicit NtfyService(QObject* parent = nullptr);
    // An open stream ends with its service.
    ~NtfyService() override;

    // The toasts it shows, under the name "Kestrova"; a click on any of them runs `onClicked`.
    void init(std::unique_ptr<ToastNotifier> notifier, std::function<void()> onClicked);
    // Replaces the toast sender (tests); its clicks run the handler given to init.
    void setToastNotifier(std::unique_ptr<ToastNotifier> notifier);
    ToastNotifier* toastNotifier() const { return _notifier.get(); }
    // Where the toast tags and the toast window take their time from (tests); null: the system clock.
    void setClock(Clock* clock);

    // Opens the push stream of `topic` unless one is open or opening. A stream that fails, ends
    // or is refused closes, so that the next call opens it again.
    void startListening(const QString& topic);
    // Closes the stream (sign-out, an ended session); nothing when none is open.
    void stopListening();
    bool isListening() const { return _listening; }

    // The longest line the stream may send; a longer one closes the stream unread.
    static constexpr qsizetype kMaxLineBytes = 1 << 20;
    // The most taken from the stream at once; the stream never holds more than a line and this.
    static constexpr qsizetype kReadChunkBytes = 64 * 1024;
    // The stream's messages make at most one toast in this window: a burst shows its first at once
    // and the rest once the window ends, as the latest with their count.
    static constexpr std::chrono::milliseconds kToastWindow{3000};

    // One toast, tagged "msg_" and the time in milliseconds (never the same tag twice in a run).
    void showNotification(const QString& title, const QString& message);

Q_SIGNALS:
    // The stream is closed, whatever the reason (tests and logs follow it).
    void listeningStopped();

private:
    void onReadyRead();
    void onFinished();
    // Takes what the reply holds, a chunk at a time, and handles each whole line.
    void consume();
    // False when the reply's status refuses the stream (then it is closed).
    bool statusAccepted();
    // False when the line was too long (then the stream is closed).
    bool takeLine(QByteArray line);
    void handleLine(QByteArray line);
    // A message of the stream: a toast now, or with the burst it belongs to.
    void notify(const QString& title, const QString& message);
    void resetToasts();
    void close(const QString& logText);
    qint64 nowMs() const;

    std::unique_ptr<ToastNotifier> _notifier;
    std::function<void()> _onToastClicked;
    Clock* _clock = nullptr;
    QPointer<QNetworkReply> _reply;
    QByteArray _buffer;
    bool _listening = false;
    qint64 _lastTagMs = 0;
    std::unique_ptr<NoticeThrottle> _toasts;
};

}  // namespace kestrova
