#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace kestrova {

// A picture named by the back end, read but not drawn: a bundled asset by its path ("assets/..."),
// or an https address (http only on the loopback address, for the development back end) fetched
// without credentials. Any other name, or a picture that cannot be read, counts as failed. For
// views that draw the picture their own way; RemotePicture draws it as it comes.
class RemoteImage : public QObject {
    Q_OBJECT
public:
    enum class State { empty, loading, shown, failed };

    explicit RemoteImage(QString name, QObject* parent = nullptr);
    ~RemoteImage() override;

    State state() const { return _state; }
    // The picture once shown; null before, after a failure and once taken.
    const QImage& image() const { return _image; }
    // Hands the picture over to a view that keeps its own copy; the state stays shown.
    QImage takeImage() { return std::exchange(_image, QImage()); }

    // Whether `name` may be fetched: https anywhere, http on the loopback address only.
    static bool isFetchable(const QString& name);

Q_SIGNALS:
    void loaded();
    void failed();

private:
    void show(const QImage& image);
    void fail();

    State _state = State::empty;
    QImage _image;
    QNetworkAccessManager* _network = nullptr;
};

// A RemoteImage drawn as it comes: standing on the view's lower edge, or covering the view.
class RemotePicture : public QWidget {
    Q_OBJECT
public:
    using State = RemoteImage::State;

    // `height` high, standing centred on the view's lower edge.
    RemotePicture(QString name, int height, bool mirrored = false, QWidget* parent = nullptr);
    // Covering the whole view, centred, cropped to it.
    static RemotePicture* covering(QString name, QWidget* parent);
    ~RemotePicture() override;

    const QPixmap& picture() const { return _picture; }
    State state() const { return _image->state(); }

    static bool isFetchable(const QString& name) { return RemoteImage::isFetchable(name); }

Q_SIGNALS:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RemotePicture(QString name, int height, bool mirrored, bool cover, QWidget* parent);
    void take();

    int _height;
    bool _mirrored;
    bool _cover;
    RemoteImage* _image;
    QPixmap _picture;
};

}  // namespace kestrova
